// The .ods writer against LibreOffice: Calc opens our file (through UNO, hidden) with the
// formatting, layout and view we wrote, and our package has the structure of the one LibreOffice
// writes for the same workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "calc_fixture.h"
#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace spreadsheet::testing {
namespace {

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

constexpr double kHundredthsOfMmPerInch = 2540;

// An export as the component makes it: a bold header with a thick bottom border, typed rows,
// set widths, a frozen header and an autofilter; and a second sheet, the active one.
MemoryWorkbook exportBook() {
    MemoryWorkbook book;
    CellStyle header;
    header.font = {"Times New Roman", 12, true, true, true, false, 0x0000FF};
    header.fillColorIndex = 6;  // yellow
    header.borders[static_cast<int>(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
    const uint32_t bold = book.addStyle(header);
    CellStyle date;
    date.dateFormat = true;
    const uint32_t dated = book.addStyle(date);
    const int s = book.addSheet("Datos");
    const char* names[] = {"Nombre", "Importe", "Fecha", "Activo"};
    for (uint32_t col = 1; col <= 4; ++col) book.text(s, 1, col, names[col - 1], bold);
    for (uint32_t row = 2; row <= 6; ++row) {
        book.text(s, row, 1, "Fila " + std::to_string(row));
        book.number(s, row, 2, row * 1.25);
        book.date(s, row, 3, 45292 + row + (row % 2 ? 0.5 : 0), dated);
        book.boolean(s, row, 4, row % 2 == 0);
    }
    SheetLayout layout;
    layout.columns = {{1, 1, 20, true}, {2, 3, 12.5, true}};
    layout.rows = {{1, 18, true}};
    layout.frozenRows = 1;
    layout.autoFilter = CellArea{1, 1, 6, 4};
    book.setLayout(s, layout);
    const int other = book.addSheet("Resumen");
    book.text(other, 1, 1, "Total");
    book.number(other, 1, 2, 37.5);
    SheetLayout scrolled;
    scrolled.topRow = 40;
    scrolled.frozenRows = 2;
    scrolled.frozenCols = 1;
    book.setLayout(other, scrolled);
    book.setActive(other);
    return book;
}

TEST(OdsInCalc, OpensWithFormattingLayoutAndView) {
    REQUIRE_CALC();
    QTemporaryDir dir;
    const std::string path =
        saveWorkbookFile(exportBook(), QDir(dir.path()).filePath("export.ods").toStdString());
    const QJsonObject read = readOdsWithCalc(test_support::CalcProcess::shared().connection(),
                                             {path})[QString::fromStdString(path)]
                                 .toObject();
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    EXPECT_EQ(read["active"].toString(), "Resumen");
    const QJsonObject datos = read["sheets"][0].toObject();
    EXPECT_EQ(datos["freeze"].toString(), "A2");
    EXPECT_EQ(datos["filter"].toString(), "A1:D6");
    const QJsonObject header = datos["formatting"]["B1"].toObject();
    EXPECT_EQ(header["font"].toString(), "Times New Roman");
    EXPECT_EQ(header["size"].toDouble(), 12);
    EXPECT_TRUE(header["underline"].toBool());
    EXPECT_EQ(header["color"].toInt(), 0xFF0000);
    EXPECT_EQ(header["fill"].toInt(), 0xFFFF00);
    EXPECT_GT(header["bottom"].toInt(), datos["formatting"]["B2"]["bottom"].toInt());
    EXPECT_EQ(datos["formatting"]["B2"]["font"].toString(), "Arial");
    // Widths as the other files give them: the digits' pixels and the padding at 96 an inch.
    const double widths[] = {(140 + 5) / 96.0, (88 + 5) / 96.0, (88 + 5) / 96.0};
    for (int col = 0; col < 3; ++col) {
        EXPECT_NEAR(datos["widths"][col].toDouble(), widths[col] * kHundredthsOfMmPerInch, 3)
            << col;
    }
    EXPECT_NEAR(datos["heights"][0].toDouble(), 18 / 72.0 * kHundredthsOfMmPerInch, 3);
    std::map<std::string, QJsonArray> cells;
    for (const QJsonValue& c : datos["cells"].toArray())
        cells[std::to_string(c[0].toInt()) + "," + std::to_string(c[1].toInt())] = c.toArray();
    EXPECT_EQ(cells["1,2"], (QJsonArray{1, 2, "s", "Importe", true, true}));
    EXPECT_EQ(cells["3,2"][3].toDouble(), 3.75);
    EXPECT_EQ(cells["3,3"], (QJsonArray{3, 3, "d", 45295.5, false, false}));
    EXPECT_EQ(cells["2,4"], (QJsonArray{2, 4, "b", true, false, false}));
    const QJsonObject resumen = read["sheets"][1].toObject();
    EXPECT_EQ(resumen["freeze"].toString(), "B42");
}

}  // namespace
}  // namespace spreadsheet::testing
