/*
 * Saves workbooks from a running Calc through the automation objects and checks what lands on
 * disk. Each test starts with the app, book and sheet of its base fixture and a folder of its own.
 * Cells are put through the sheet, SaveAs writes the file, and separate readers open it, so a
 * mistake in the provider cannot cancel itself out by being read back the same way. Refused saves
 * arrive as AutomationError, whose text is checked for the reason.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "calc_support.h"
#include "file_readers.h"

namespace {

using automation::Variant;
using calc_test::WithCalc;

// Registered by an initializer because gtest must know its environments before the tests run;
// gtest owns the object and deletes it.
const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

class SaveAs : public WithCalc {
  protected:
    // One cell for each kind of value: text, number, date and boolean. "007" would lose its zeros
    // if it were turned into a number on the way.
    void fill() {
        sheet.put("Cells", 1, 1, "007");
        sheet.put("Cells", 1, 2, 2.5);
        sheet.put("Cells", 1, 3, Variant::date(45000));
        sheet.put("Cells", 1, 4, true);
        const Variant font = sheet.get("Cells", 1, 1).get("Font");
        font.put("Bold", true);
        font.put("Color", 0x0000FF);  // red, as 0x00BBGGRR
        sheet.get("Cells", 1, 1).get("Interior").put("ColorIndex", 15);
        sheet.get("Cells", 1, 1).get("Borders", 9).put("Weight", 4);
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }

    // gtest builds a new fixture for each test, so every test gets an empty folder, deleted with
    // its files when the test ends.
    QTemporaryDir dir;
};

// Looks in the first sheet, which must exist; row and col count from 1 as in Cells. A cell that is
// not listed gives an empty object, whose fields read as "" or 0, so the caller's comparison fails
// instead of crashing.
QJsonObject cellAt(const QJsonObject& book, int row, int col) {
    for (const auto& c : book["sheets"].toArray()[0].toObject()["cells"].toArray()) {
        const QJsonObject cell = c.toObject();
        if (cell["r"].toInt() == row && cell["c"].toInt() == col) return cell;
    }
    return {};
}

// Queued puts are sent before the save; each extension gets its filter.
TEST_F(SaveAs, EachExtensionIsWrittenWithItsFormatAndNamesTheWorkbook) {
    fill();
    for (const char* name : {"libro.xlsx", "libro.xls"}) {
        // The same open workbook is saved under one name after another, so its Name has to follow
        // the latest save.
        book.call("SaveAs", path(name));
        EXPECT_EQ(book.get("Name").toString(), name);
        const QJsonObject read = writers::testing::readWithPython(path(name));
        const QJsonObject a1 = cellAt(read, 1, 1);
        EXPECT_EQ(a1["t"].toString(), "s") << name;
        EXPECT_EQ(a1["v"].toString(), "007") << name;
        // xlrd takes bold from a flag Calc's .xls leaves clear (the font's weight says bold).
        if (std::string(name) == "libro.xlsx") EXPECT_TRUE(a1["bold"].toBool());
        // The colour was put with red in the low byte (0x0000FF) and is read as RRGGBB, hence
        // FF0000.
        EXPECT_EQ(a1["color"].toString(), "FF0000") << name;
        EXPECT_EQ(a1["fill"].toString(), "C0C0C0") << name;
        EXPECT_EQ(a1["borders"].toArray()[2].toString(), "thick") << name;
        EXPECT_EQ(cellAt(read, 1, 2)["v"].toDouble(), 2.5) << name;
        EXPECT_EQ(cellAt(read, 1, 3)["t"].toString(), "d") << name;
        EXPECT_EQ(cellAt(read, 1, 3)["v"].toDouble(), 45000) << name;
    }
    book.call("SaveAs", path("libro.csv"));
    // Ten characters cover the first two fields with their commas; the quotes mark 007 as text.
    EXPECT_EQ(writers::testing::readFile(path("libro.csv")).substr(0, 10), "\"007\",2.5,");
    book.call("SaveAs", path("libro.ods"));
    // An OpenDocument file names its type in this zip member, so the check sees the real format
    // and not just the extension.
    EXPECT_EQ(writers::testing::zipMember(path("libro.ods"), "mimetype"),
              "application/vnd.oasis.opendocument.spreadsheet");
    book.call("SaveAs", path("sin_extension"));
    EXPECT_EQ(book.get("Name").toString(), "sin_extension.xlsx");
}

TEST_F(SaveAs, ANameAnotherOpenWorkbookHasIsRefused) {
    book.call("SaveAs", path("uno.xlsx"));
    const Variant other = app.get("Workbooks").call("Add");
    try {
        // Differs from the open uno.xlsx only in case: on a case-sensitive file system it would be
        // another file, so the refusal must come from comparing names without regard to case.
        other.call("SaveAs", path("UNO.xlsx"));
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("is already open"), std::string::npos) << e.what();
    }
    try {
        other.call("SaveAs", path("uno.txt"));
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find(".xlsx, .xls, .csv and .ods"), std::string::npos);
    }
    other.call("Close", false);
}

// What stands in the way of a save: the old file is kept and the reason given; a lock file that
// a dead Calc of ours left is removed and the save goes through.
TEST_F(SaveAs, WhatAFileCannotHoldOrALockInTheWayIsReported) {
    char host[256] = {};
    // One byte less than the buffer, so that the last zero stays and a cut-off name is still
    // terminated.
    gethostname(host, sizeof host - 1);
    const std::string otherLock = ",ana,otro-pc,17.12.2026 10:00,file:///home/ana/.config/lo;";
    const std::string ourDeadLock =
        std::string(",yo,") + host + ",17.12.2026 10:00,file:///tmp/exceldatos-calc-AbC123;";
    // The cells written are one past the .xls limits: row 65537 against 65,536, column 257 against
    // 256. The two locks differ in host and profile: one names another machine, the other this
    // machine and a profile with our own prefix.
    struct Case {
        const char* fault;
        const char* file;
        int row, col;          // a cell written there
        std::string lock;      // a lock file beside the file, when not empty
        const char* expected;  // in the error; nullptr: the save succeeds
    } cases[] = {
        {"rows_lost_to_the_xls_limit", "big.xls", 65537, 1, "", "more than 65,536 rows"},
        {"columns_lost_to_the_xls_limit", "wide.xls", 1, 257, "", "or 256 columns"},
        {"lock_of_another_libreoffice", "locked.xlsx", 1, 1, otherLock, "host 'otro-pc'"},
        {"lock_left_by_our_dead_calc", "stale.xlsx", 1, 1, ourDeadLock, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string file = path(c.file);
        // The old content tells both outcomes apart: a refused save must leave "old", a successful
        // one must replace it. The temporary stream closes at the end of the statement, so the
        // text is on disk before Calc saves.
        std::ofstream(file) << "old";
        const std::string lock = path((".~lock." + std::string(c.file) + "#").c_str());
        if (!c.lock.empty()) std::ofstream(lock) << c.lock;
        // A new workbook for each case, or the cell in row 65537 would still be there in the next
        // one.
        const Variant other = app.get("Workbooks").call("Add");
        other.get("ActiveSheet").put("Cells", c.row, c.col, "x");
        try {
            other.call("SaveAs", file);
            EXPECT_FALSE(c.expected) << "saved";
            EXPECT_NE(writers::testing::readFile(file), "old");
        } catch (const automation::AutomationError& e) {
            // Has to be an ASSERT: it leaves the test before a null expected reaches find().
            ASSERT_TRUE(c.expected) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(writers::testing::readFile(file), "old");
        }
        other.call("Close", false);
        // Checked only after Close, since Calc keeps a lock of its own beside a document while it
        // is open.
        if (!c.expected) EXPECT_FALSE(std::filesystem::exists(lock));
    }
}

}  // namespace
