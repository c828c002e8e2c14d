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
#include "spreadsheet/application.h"

namespace {

using automation::Variant;
using hardening::ExpectedBook;
using hardening::ExpectedCell;
using hardening::ExpectedSheet;
using spreadsheet::testing::readFile;

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Reads every path in one Python process; returns the JSON object keyed by path.
QJsonObject readAll(const std::vector<std::string>& paths) {
    return spreadsheet::testing::readWorkbooksWithPython(paths);
}

// Days since 1899-12-30 of a CSV date "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
double csvDate(const std::string& text) {
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) < 3) return NAN;
    return QDate(1899, 12, 30).daysTo(QDate(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// Text that the .csv writer may guard with a leading apostrophe (unless it is a number as
// written): it would run as a formula.
bool csvGuarded(const std::string& text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

// The text a CSV field should read as, where it can be compared as text.
bool csvMatches(const ExpectedCell& want, const std::string& got) {
    switch (want.kind) {
        case 'b':
            return got == (want.boolean ? "TRUE" : "FALSE");
        case 'd':
            return std::fabs(csvDate(got) - want.number) < 0.6 / 86400;
        case 's':
            return got == want.text || (csvGuarded(want.text) && got == "'" + want.text);
        default: {
            double value = 0;
            const auto r = std::from_chars(got.data(), got.data() + got.size(), value);
            return r.ec == std::errc() && r.ptr == got.data() + got.size() && value == want.number;
        }
    }
}

bool cellMatches(const ExpectedCell& want, const QJsonArray& got) {
    const std::string kind = got[2].toString().toStdString();
    if ((got[4].toBool() != want.bold || got[5].toBool() != want.italic)) return false;
    if (kind.size() != 1 || kind[0] != want.kind) return false;
    switch (want.kind) {
        case 'b':
            return got[3].toBool() == want.boolean;
        case 's':
            return got[3].toString().toStdString() == want.text;
        case 'd':
            // The readers turn serials into times of their own, to the millisecond.
            return std::fabs(got[3].toDouble() - want.number) < 2e-8;
        default:
            return got[3].toDouble() == want.number;
    }
}

std::string describe(const ExpectedCell& c) {
    if (c.kind == 's') return "text '" + c.text.substr(0, 40) + "'";
    if (c.kind == 'b') return c.boolean ? "TRUE" : "FALSE";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%c %.17g", c.kind, c.number);
    return buffer;
}

class RoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        spreadsheet::registerApplication();
        app = automation::createObject("Excel.Application");
        app.put("DisplayAlerts", false);
    }
    void TearDown() override { app.call("Quit"); }

    // Compares one file's sheets with the expected ones; returns the number of differences.
    int compare(const std::string& path, const QJsonValue& read,
                const std::vector<ExpectedSheet>& want) {
        if (!read.isArray()) {
            ADD_FAILURE() << path << ": " << read.toObject()["error"].toString().toStdString();
            return 1;
        }
        const QJsonArray sheets = read.toArray();
        if (sheets.size() != static_cast<qsizetype>(want.size())) {
            ADD_FAILURE() << path << ": " << sheets.size() << " sheets, expected " << want.size();
            return 1;
        }
        int differences = 0;
        for (size_t s = 0; s < want.size(); ++s) {
            const QJsonObject sheet = sheets[static_cast<qsizetype>(s)].toObject();
            const bool csv = path.ends_with(".csv");
            if (!csv && sheet["name"].toString().toStdString() != want[s].name) {
                ADD_FAILURE() << path << ": sheet " << s + 1 << " is named '"
                              << sheet["name"].toString().toStdString() << "', expected '"
                              << want[s].name << "'";
                ++differences;
            }
            if (csv && sheet["widths"].toArray().size() > 1) {
                ADD_FAILURE() << path << ": rows of different widths";
                ++differences;
            }
            std::map<std::pair<int32_t, int32_t>, QJsonArray> got;
            for (const QJsonValue& c : sheet["cells"].toArray()) {
                const QJsonArray cell = c.toArray();
                got[{cell[0].toInt(), cell[1].toInt()}] = cell;
            }
            for (const auto& [at, cell] : want[s].cells) {
                auto it = got.find(at);
                const bool same = it != got.end() &&
                                  (csv ? csvMatches(cell, it->second[3].toString().toStdString())
                                       : cellMatches(cell, it->second));
                if (!same) {
                    ++differences;
                    ADD_FAILURE() << path << " sheet '" << want[s].name << "' R" << at.first << "C"
                                  << at.second << ": expected " << describe(cell) << ", read "
                                  << (it == got.end() ? std::string("nothing")
                                                      : QJsonDocument(it->second)
                                                            .toJson(QJsonDocument::Compact)
                                                            .left(120)
                                                            .toStdString());
                }
                if (it != got.end()) got.erase(it);
            }
            for (const auto& [at, cell] : got) {
                ++differences;
                ADD_FAILURE() << path << " R" << at.first << "C" << at.second
                              << ": a value nobody set";
            }
        }
        return differences;
    }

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
            int differences = compare(base + ".xlsx", read[QString::fromStdString(base + ".xlsx")],
                                      expected.sheets);
            differences += compare(base + ".ods", read[QString::fromStdString(base + ".ods")],
                                   expected.sheets);
            if (expected.fitsXls)
                differences += compare(base + ".xls", read[QString::fromStdString(base + ".xls")],
                                       expected.sheets);
            differences += compare(base + ".csv", read[QString::fromStdString(base + ".csv")],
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
