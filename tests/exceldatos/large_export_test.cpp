/*
 * Exports more records than one sheet can hold and reads the saved file back with Python to prove
 * that none is lost, repeated or misplaced. The records are computed from their number, so a
 * million of them need no storage. For each format the test opens the table, sets up the
 * component, exports, saves, and then follows the record numbers from sheet to sheet.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "exceldatos/ExcelDatos.h"
#include "file_readers.h"
#include "recording_ui.h"
#include "spreadsheet/application.h"
#include "spreadsheet/prompts.h"

using namespace exceldatos;
using automation::Variant;

namespace {

// Records N = 1, 2... with the text "rN", made from their number.
class Numbered : public data::TDataSet {
  public:
    explicit Numbered(int64_t count) : count_(count) {}
    int64_t RecordCount() const override { return Active() ? count_ : 0; }

  protected:
    std::vector<data::TFieldDef> readStructure() override {
        return {{"N", data::ftInteger, 9, 0}, {"TEXTO", data::ftString, 10, 0}};
    }
    void openCursor() override {}
    void closeCursor() override {}
    // Record numbers start at 1. A number out of range is refused and leaves the current record as
    // it was.
    bool seek(int64_t recNo) override {
        if (recNo < 1 || recNo > count_) return false;
        current_ = recNo;
        return true;
    }
    Variant fieldValue(int index) const override { return value(current_, index); }
    // Reads a record by number without moving current_, unlike fieldValue(), which depends on the
    // last seek().
    Variant valueAt(int64_t recNo, int index) override { return value(recNo, index); }
    void writeRecord(const std::vector<Variant>&, bool) override {}
    void deleteRecord() override {}

  private:
    static Variant value(int64_t n, int index) {
        if (index == 0) return Variant(static_cast<int32_t>(n));
        return Variant("r" + std::to_string(n));
    }
    int64_t count_;
    int64_t current_ = 0;
};

// More records than a sheet of the format holds, with the header on row 1, go on in continued
// sheets that openpyxl (read-only) and xlrd read back: every record once, in order, each sheet
// under the header.
TEST(LargeExport, RecordsPastTheFormatsLastRowContinueOnNewSheets) {
    spreadsheet::registerApplication();
    // Answers the save question in place of a user, so that closing a workbook cannot stop the
    // test; it is reset at the end.
    spreadsheet::setSavePrompt(
        [](const std::string&) { return spreadsheet::SaveAnswer::DontSave; });
    struct Case {
        const char* file;
        int64_t records;
        int maxRows;
        std::vector<int64_t> perSheet;
    };
    // One row of each sheet goes to the header: 1048576 - 1 = 1048575 records, leaving 1100000 -
    // 1048575 = 51425. For xls it is 65536 - 1 = 65535, leaving 4465.
    const Case cases[] = {
        {"big.xlsx", 1100000, 0, {1048575, 51425}},
        {"big.xls", 70000, 65536, {65535, 4465}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The table and the ui vector are declared before the component and so outlive it.
        Numbered table(c.records);
        table.Open();
        std::vector<std::string> ui;
        TExceldatos ed;
        ed.SetUi(std::make_unique<testing_support::RecordingUi>(ui));
        ed.SetTable(&table);
        ed.LoadFields();
        ed.SetOptions(TExcelOpc(eoTitleBar) | eoContinueSheets);
        ed.Start()->SetY(0);  // the header on row 1, as without a title line
        ed.SetMaxRows(c.maxRows);
        // With a single sheet in the new workbook, the second one has to be added by the export.
        ed.SetSheetsInNewWorkbook(1);
        ed.Export("Datos");
        ASSERT_TRUE(ed.LastError().empty()) << ed.LastError();
        ASSERT_EQ(ed.WrittenSheets(), (std::vector<std::string>{"Datos", "Datos (2)"}));
        const std::string path = dir.filePath(c.file).toStdString();
        ed.WorkBook().call("SaveAs", path);
        ASSERT_TRUE(ed.LastError().empty()) << ed.LastError();

        const QJsonArray sheets =
            writers::testing::readWithPython(path, "runs")["sheets"].toArray();
        ASSERT_EQ(sheets.size(), 2);
        // The record number that the next sheet must start with: 1, then 1048576 for the second
        // xlsx sheet, and 1100001 after the last, which is the final check.
        int64_t next = 1;
        for (int s = 0; s < 2; ++s) {
            const QJsonObject sheet = sheets[s].toObject();
            SCOPED_TRACE(sheet["name"].toString().toStdString());
            EXPECT_EQ(sheet["name"].toString().toStdString(), ed.WrittenSheets()[s]);
            EXPECT_EQ(sheet["head"].toArray(), (QJsonArray{"N", "TEXTO"}));
            EXPECT_EQ(sheet["first"].toInteger(), next);
            EXPECT_EQ(sheet["count"].toInteger(), c.perSheet[s]);
            EXPECT_TRUE(sheet["wrong"].toArray().isEmpty()) << "rows out of order or wrong";
            next = sheet["last"].toInteger() + 1;
        }
        EXPECT_EQ(next, c.records + 1);
        ed.SetConnected(false);
    }
    spreadsheet::setSavePrompt({});
}

}  // namespace
