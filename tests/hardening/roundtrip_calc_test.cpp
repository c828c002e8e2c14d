// Random workbooks saved as .ods and opened by LibreOffice Calc through UNO, the document loaded
// hidden: every cell must hold the value, type and text it was set to, as Calc holds it (numbers
// as doubles), and the active sheet must be the one that was active. EXCELDATOS_CALC_ROUNDTRIPS
// (count) and EXCELDATOS_ROUNDTRIP_SEED make longer or other runs.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>

#include "automation/registry.h"
#include "calc_fixture.h"
#include "container_check.h"
#include "file_readers.h"
#include "random_workbook.h"
#include "roundtrip_compare.h"
#include "spreadsheet/application.h"

namespace {

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

using automation::Variant;

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// Calc holds a text of several lines as paragraphs, and a carriage return in it starts one more:
// what the text reads as in Calc.
hardening::ExpectedBook asCalcHoldsIt(hardening::ExpectedBook book) {
    for (hardening::ExpectedSheet& sheet : book.sheets) {
        for (auto& [at, cell] : sheet.cells) {
            if (cell.kind != 's' || cell.text.find('\n') == std::string::npos) continue;
            for (char& c : cell.text) c = c == '\r' ? '\n' : c;
        }
    }
    return book;
}

TEST(OdsInCalc, RandomWorkbooksOpenEqual) {
    REQUIRE_CALC();
    spreadsheet::registerApplication();
    Variant app = automation::createObject("Excel.Application");
    app.put("DisplayAlerts", false);
    const uint64_t count = fromEnvironment("EXCELDATOS_CALC_ROUNDTRIPS", 40);
    const uint64_t seed = fromEnvironment("EXCELDATOS_ROUNDTRIP_SEED", 20240611);
    hardening::RandomWorkbook random(seed);
    QTemporaryDir folder;
    std::vector<std::string> paths;
    std::vector<hardening::ExpectedBook> books;
    for (uint64_t n = 0; n < count; ++n) {
        Variant book;
        books.push_back(asCalcHoldsIt(random.build(app, book)));
        paths.push_back(folder.filePath("libro" + QString::number(n) + ".ods").toStdString());
        book.call("SaveAs", paths.back());
        book.call("Close", false);
    }
    app.call("Quit");
    const QJsonObject read =
        writers::testing::readOdsWithCalc(test_support::CalcProcess::shared().connection(), paths);
    uint64_t equal = 0;
    for (size_t n = 0; n < paths.size(); ++n) {
        const QJsonObject file = read[QString::fromStdString(paths[n])].toObject();
        const hardening::ExpectedBook& want = books[n];
        int differences = hardening::compareRead(
            paths[n], file.contains("error") ? QJsonValue(file) : file["sheets"], want.sheets);
        if (!file.contains("error") && file["active"].toString().toStdString() !=
                                           want.sheets[static_cast<size_t>(want.active)].name) {
            ADD_FAILURE() << paths[n] << ": Calc shows sheet '"
                          << file["active"].toString().toStdString() << "'";
            ++differences;
        }
        equal += differences == 0;
    }
    std::printf("%llu of %llu random workbooks open equal in Calc (seed %llu)\n",
                static_cast<unsigned long long>(equal), static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(seed));
}

}  // namespace
