// Random workbooks built through the automation objects, saved as .xlsx, .xls, .ods and .csv, and
// read back by openpyxl, xlrd, odfpy and Python's csv module: every cell must come back as it was
// set.
// EXCELDATOS_ROUNDTRIPS (count) and EXCELDATOS_ROUNDTRIP_SEED make longer or other runs.
#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "automation/error.h"
#include "automation/registry.h"
#include "container_check.h"
#include "file_readers.h"
#include "random_workbook.h"
#include "roundtrip_compare.h"
#include "spreadsheet/application.h"

namespace {

using automation::Variant;
using hardening::ExpectedBook;
using hardening::ExpectedCell;
using hardening::ExpectedSheet;
using writers::testing::readFile;

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Reads every path in one Python process; returns the JSON object keyed by path.
QJsonObject readAll(const std::vector<std::string>& paths) {
    return writers::testing::readWorkbooksWithPython(paths);
}

class RoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        spreadsheet::registerApplication();
        app = automation::createObject("Excel.Application");
        app.put("DisplayAlerts", false);
    }
    void TearDown() override { app.call("Quit"); }

    Variant app;
};

// A long text of characters outside the BMP runs over several records of the shared string
// table; a surrogate pair split between two records made xlrd refuse the whole file.
TEST_F(RoundTrip, LongTextSplitsBetweenCharactersNotInsideThem) {
    QTemporaryDir folder;
    std::string text = "a";
    while (text.size() < 4 * 9000) text += "😀";
    Variant book = app.get("Workbooks").call("Add");
    book.get("ActiveSheet").get("Cells", 1, 1).put("Value", text);
    const std::string path = folder.filePath("largo.xls").toStdString();
    book.call("SaveAs", path);
    book.call("Close", false);
    EXPECT_EQ(hardening::checkXls(readFile(path)), "");
    const QJsonValue read = readAll({path})[QString::fromStdString(path)];
    ASSERT_TRUE(read.isArray()) << read.toObject()["error"].toString().toStdString();
    EXPECT_EQ(read[0]["cells"][0][3].toString().toStdString(), text);
}

TEST_F(RoundTrip, RandomWorkbooksReadBackEqualInEveryFormat) {
    const uint64_t count = fromEnvironment("EXCELDATOS_ROUNDTRIPS", 200);
    const uint64_t seed = fromEnvironment("EXCELDATOS_ROUNDTRIP_SEED", 20240611);
    constexpr uint64_t kBatch = 100;
    hardening::RandomWorkbook random(seed);
    uint64_t equal = 0;
    for (uint64_t first = 0; first < count; first += kBatch) {
        QTemporaryDir folder;
        folder.setAutoRemove(!std::getenv("EXCELDATOS_ROUNDTRIP_KEEP"));
        std::vector<std::string> paths;
        std::vector<std::pair<std::string, ExpectedBook>> books;
        for (uint64_t n = first; n < std::min(count, first + kBatch); ++n) {
            Variant book;
            ExpectedBook expected = random.build(app, book);
            const std::string base = folder.filePath("libro" + QString::number(n)).toStdString();
            book.call("SaveAs", base + ".xlsx");
            EXPECT_EQ(hardening::checkXlsx(readFile(base + ".xlsx"),
                                           static_cast<int>(expected.sheets.size())),
                      "")
                << base;
            if (expected.fitsXls) {
                book.call("SaveAs", base + ".xls");
                EXPECT_EQ(hardening::checkXls(readFile(base + ".xls")), "") << base;
            } else {
                EXPECT_THROW(book.call("SaveAs", base + ".xls"), automation::AutomationError);
            }
            book.call("SaveAs", base + ".ods");
            EXPECT_EQ(hardening::checkOds(readFile(base + ".ods")), "") << base;
            book.call("SaveAs", base + ".csv");
            book.call("Close", false);
            paths.push_back(base + ".xlsx");
            paths.push_back(base + ".ods");
            if (expected.fitsXls) paths.push_back(base + ".xls");
            paths.push_back(base + ".csv");
            books.emplace_back(base, std::move(expected));
        }
        const QJsonObject read = readAll(paths);
        for (const auto& [base, expected] : books) {
            int differences = hardening::compareRead(
                base + ".xlsx", read[QString::fromStdString(base + ".xlsx")], expected.sheets);
            differences += hardening::compareRead(
                base + ".ods", read[QString::fromStdString(base + ".ods")], expected.sheets);
            if (expected.fitsXls)
                differences += hardening::compareRead(
                    base + ".xls", read[QString::fromStdString(base + ".xls")], expected.sheets);
            differences +=
                hardening::compareRead(base + ".csv", read[QString::fromStdString(base + ".csv")],
                                       {expected.sheets[static_cast<size_t>(expected.active)]});
            equal += differences == 0;
        }
        if (HasFailure()) break;  // the messages so far show the fault; no need for hundreds
    }
    std::printf("%llu of %llu random workbooks read back equal (seed %llu)\n",
                static_cast<unsigned long long>(equal), static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(seed));
}

}  // namespace
