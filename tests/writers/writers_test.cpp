/*
 * Builds workbooks in memory, saves them as .xlsx, .xls or .csv, and compares what other readers
 * or the raw bytes show with what was put in. For a round trip a builder function fills the book,
 * the saved file comes back as JSON from a Python reader, and the comparison goes from workbook to
 * sheet to cell, turning each style into the words that reader uses. Text in .xls files is also
 * checked through freexl. Tests of failures expect a WriteError and then look at the folder, which
 * must be empty or hold the old file unchanged. Each test works in temporary folders of its own,
 * which must outlive the reading.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>

#include "container_check.h"
#include "file_readers.h"
#include "file_size_limit.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

// ---- Expected formatting, as another spreadsheet program reports it ----

struct BorderCase {
    LineStyle line;
    BorderWeight weight;
    // The word the Python reader reports for this pair of line and weight; these are the border
    // style names of the .xlsx format.
    const char* name;
};
// Both values are the key: a thin dash is "dashed" and a medium one "mediumDashed". stylesBook()
// writes each row of this table on the four edges, so a row added here is also tested in the
// files; a pair used in a book but absent here fails in expectedBorder().
constexpr BorderCase kBorderCases[] = {
    {LineStyle::Continuous, BorderWeight::Hairline, "hair"},
    {LineStyle::Continuous, BorderWeight::Thin, "thin"},
    {LineStyle::Continuous, BorderWeight::Medium, "medium"},
    {LineStyle::Continuous, BorderWeight::Thick, "thick"},
    {LineStyle::Dash, BorderWeight::Thin, "dashed"},
    {LineStyle::Dash, BorderWeight::Medium, "mediumDashed"},
    {LineStyle::Dot, BorderWeight::Thin, "dotted"},
    {LineStyle::Double, BorderWeight::Thick, "double"},
};

std::string expectedBorder(const BorderStyle& border) {
    // Without a line the weight does not matter: the reader gives an empty string for such an
    // edge.
    if (border.lineStyle == LineStyle::None) return "";
    for (const BorderCase& c : kBorderCases) {
        if (c.line == border.lineStyle && c.weight == border.weight) return c.name;
    }
    // ADD_FAILURE does not leave the function, so a value is still returned; "?" matches no name
    // in the table.
    ADD_FAILURE() << "no expectation for this border";
    return "?";
}

std::string hex(uint32_t rgb) {
    // Room for six digits and the closing null, so the colour has to fit in 24 bits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", rgb);
    return buffer;
}

// Font colours are held with red in the low byte, and the reader gives them as RRGGBB. For
// 0x00563412 the low byte 12 moves to the front, 34 stays and 56 goes last: "123456". Black, 0, is
// expected as an empty string.
std::string expectedFontColor(uint32_t bgr) {
    if (bgr == 0) return "";
    return hex(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16));
}

std::string kindLetter(CellKind kind) {
    switch (kind) {
        case CellKind::Number:
            return "n";
        case CellKind::Text:
            return "s";
        case CellKind::Boolean:
            return "b";
        case CellKind::Date:
            return "d";
        // CellKind::Empty ends here: a cell that holds only a format, such as the bordered one in
        // typesBook(), is expected as "e".
        default:
            return "e";
    }
}

void expectCell(const MemoryWorkbook& book, const MemoryWorkbook::Cell& cell,
                const QJsonObject& read) {
    SCOPED_TRACE("cell row " + std::to_string(cell.row) + " col " + std::to_string(cell.col));
    const CellStyle& style = book.style(cell.style);
    // Files of both formats store a date as a number with a date format, so a number whose style
    // has dateFormat counts as a date too.
    const bool date = cell.kind == CellKind::Date || style.dateFormat;
    const std::string type = read["t"].toString().toStdString();
    // A number with a date format is expected as "d", while a text with the same style stays "s":
    // the condition covers Number alone, and other kinds keep their own letter.
    EXPECT_EQ(type, date && cell.kind == CellKind::Number ? "d" : kindLetter(cell.kind));
    switch (cell.kind) {
        case CellKind::Text:
            EXPECT_EQ(read["v"].toString().toStdString(), cell.text);
            break;
        case CellKind::Boolean:
            EXPECT_EQ(read["v"].toBool(), cell.boolean);
            break;
        case CellKind::Number:
        case CellKind::Date: {
            // Numbers read back exactly; dates as the readers' moments, to the millisecond.
            if (date) {
                // The tolerance of 1e-9 days is about 0.09 milliseconds, enough for the rounding
                // when the reader's moment is turned back into days.
                EXPECT_NEAR(read["v"].toDouble(), cell.number, 1e-9);
            } else {
                EXPECT_EQ(read["v"].toDouble(), cell.number);
            }
            break;
        }
        // An empty cell has no value to compare; its type was checked above and its format is
        // checked below.
        default:
            break;
    }
    EXPECT_EQ(read["font"].toString().toStdString(), style.font.name);
    EXPECT_EQ(read["size"].toDouble(), style.font.size);
    EXPECT_EQ(read["bold"].toBool(), style.font.bold);
    EXPECT_EQ(read["italic"].toBool(), style.font.italic);
    EXPECT_EQ(read["underline"].toBool(), style.font.underline);
    EXPECT_EQ(read["strike"].toBool(), style.font.strikeOut);
    EXPECT_EQ(read["color"].toString().toStdString(), expectedFontColor(style.font.color));
    // Fill indexes start at 1 and 0 means no fill, so index 15 is looked up at position 14 of the
    // palette.
    EXPECT_EQ(read["fill"].toString().toStdString(),
              style.fillColorIndex ? hex(kDefaultPaletteRgb[style.fillColorIndex - 1]) : "");
    const QJsonArray borders = read["borders"].toArray();
    // The reader lists the edges in the order of the style's array, so one index serves both.
    for (int edge = 0; edge < 4; ++edge) {
        EXPECT_EQ(borders[edge].toString().toStdString(), expectedBorder(style.borders[edge]))
            << "edge " << edge;
    }
}

// Everything in the book is in the file as read, and the file holds no other value.
void expectSameWorkbook(const MemoryWorkbook& book, const QJsonObject& read) {
    const QJsonArray sheets = read["sheets"].toArray();
    // The assertion leaves this function when the counts differ, before the loop below indexes
    // sheets that are not there.
    ASSERT_EQ(sheets.size(), book.sheetCount());
    for (int s = 0; s < book.sheetCount(); ++s) {
        const QJsonObject sheet = sheets[s].toObject();
        EXPECT_EQ(sheet["name"].toString().toStdString(), book.sheetName(s));
        // Compared on each sheet, so a second sheet marked as active fails as well as a missing
        // mark.
        EXPECT_EQ(sheet["active"].toBool(), s == book.activeSheet()) << "sheet " << s;
        // Keyed by row and column, so the order in which the reader lists the cells does not
        // matter.
        std::map<std::pair<int, int>, QJsonObject> cells;
        for (const QJsonValue& value : sheet["cells"].toArray()) {
            const QJsonObject cell = value.toObject();
            cells[{cell["r"].toInt(), cell["c"].toInt()}] = cell;
        }
        size_t expected = 0;
        for (const MemoryWorkbook::Cell& cell : book.sheets()[s].cells) {
            const auto found = cells.find({int(cell.row), int(cell.col)});
            if (found == cells.end()) {
                ADD_FAILURE() << "missing cell " << cell.row << "," << cell.col;
                // A missing cell is reported once and not counted, so the size check at the end
                // does not fail a second time because of it.
                continue;
            }
            ++expected;
            expectCell(book, cell, found->second);
        }
        // Each cell of the book that was found has been counted; a larger map means that the file
        // has cells at other positions.
        EXPECT_EQ(cells.size(), expected) << "sheet " << s << " holds cells nobody wrote";
    }
}

// ---- Workbooks for the round trips ----

std::string repeat(const std::string& unit, size_t times) {
    std::string out;
    // The unit is a string, not a char, because "ñ" and "€" take more than one byte in UTF-8;
    // times counts units, not bytes.
    for (size_t i = 0; i < times; ++i) out += unit;
    return out;
}

// FreexlReadsTypedValues looks up these cells by position, for example 0.1 in row 7 and one third
// in row 10 of column 1. Moving or inserting a value here means changing the positions there.
void typesBook(MemoryWorkbook& book) {
    const int s = book.addSheet("Datos");
    // The .xls format has a short form for integers of 30 bits with sign, from -536870912 to
    // 536870911. Both ends are here, and 536870912 is the first value that needs the full double,
    // as do one third and 1e300.
    const double numbers[] = {0,     42,         -7,      536870911, 536870912, -536870912,  0.1,
                              -3.25, 1234567.89, 1.0 / 3, 1e300,     -2.5e-10,  4294967296.0};
    uint32_t row = 1;
    for (double n : numbers) book.number(s, row++, 1, n);
    book.text(s, 1, 2, "texto");
    book.text(s, 2, 2, "texto");  // shared string used twice
    // Row 3 of this column is left without a cell, so the book also has a gap. The text has a
    // comma, quotes and a line break in one value.
    book.text(s, 4, 2, "coma, \"comillas\"\nsegunda línea");
    book.boolean(s, 1, 3, true);
    book.boolean(s, 2, 3, false);
    book.date(s, 1, 4, 45292);    // 2024-01-01
    // The book counts 1900-01-01 as day 2, while the 1900 date system of the files counts it as
    // day 1, since it also has a 29 February 1900. From day 61 on both counts agree, so dates on
    // each side of that point are needed.
    book.date(s, 2, 4, 2);        // 1900-01-01, before the files' missing leap day
    book.date(s, 4, 4, 61);       // 1900-03-01, after it
    book.date(s, 3, 4, 36526.5);  // 2000-01-01 12:00
    CellStyle bordered;
    bordered.borders[int(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
    // A cell with no value but a border must still be written, since its format would be lost
    // otherwise.
    book.put(s, 5, 3, CellKind::Empty, book.addStyle(bordered));
}

void accentsBook(MemoryWorkbook& book) {
    const int s = book.addSheet("Año ñandú");
    // "Peña" fits in 8-bit characters, "€" and the Japanese text need 16-bit ones, and the emoji
    // lies outside the basic plane and takes two UTF-16 units. The sheet's name has accents too,
    // so names are tested along with cell texts.
    const char* texts[] = {"Peña",     "ÁÉÍÓÚ áéíóú üÜ",   "¿Está abierto?",
                           "€ 100,50", "日本語のテキスト", "emoji 😀 fuera del plano básico",
                           "Ω≈ç√"};
    uint32_t row = 1;
    for (const char* t : texts) book.text(s, row++, 1, t);
}

void longTextBook(MemoryWorkbook& book) {
    const int s = book.addSheet("Largo");
    // 10,000 characters, where one record of an .xls file holds at most 8,224 bytes of data.
    book.text(s, 1, 1, repeat("abcdefghij", 1000));  // 8-bit characters over one record
    // 3,000 times four characters are 12,000, or 24,000 bytes at two bytes each, so the text runs
    // on into a third record.
    book.text(s, 2, 1, repeat("€uro", 3000));        // 16-bit characters over two records
    book.text(s, 3, 1, std::string(32767, 'x'));     // the longest cell text
    // 32,767 characters but 65,534 bytes of UTF-8: the text is only accepted if the limit is
    // counted in characters.
    book.text(s, 4, 1, repeat("ñ", 32767));
    book.text(s, 5, 1, repeat("€", 32767));
    // Many short strings of both widths, so that record boundaries fall at every place of a
    // string: before its header, inside it, after it.
    for (uint32_t i = 0; i < 3000; ++i) {
        // Each third text has "€" and needs 16-bit characters. The tail of 0 to 16 letters varies
        // the length: 20 gives "fila 20zzz", since 20 % 17 is 3.
        const std::string text =
            (i % 3 ? "fila " : "línea € ") + std::to_string(i) + std::string(i % 17, 'z');
        // Starts at row 10, below the long texts, and ends at row 3009.
        book.text(s, 10 + i, 2, text);
    }
}

void stylesBook(MemoryWorkbook& book) {
    const int s = book.addSheet("Estilos");
    // The styles are collected first, and the loop at the end gives each one a row with a text, a
    // number and a date, so every format is tested on three kinds of value.
    std::vector<CellStyle> styles;
    CellStyle c;
    c.font.bold = true;
    styles.push_back(c);
    // Each style starts again from the defaults; without this reset the attributes would pile up
    // and a lost one could not be told apart.
    c = {};
    c.font.italic = true;
    styles.push_back(c);
    c = {};
    c.font.underline = true;
    styles.push_back(c);
    c = {};
    c.font.strikeOut = true;
    styles.push_back(c);
    c = {};
    c.font.color = 255;  // red, a default palette colour
    styles.push_back(c);
    c = {};
    // Red is in the low byte, so the reader is expected to give 123456. The three bytes differ,
    // which makes a swapped order visible.
    c.font.color = 0x00563412;  // not in the default palette
    styles.push_back(c);
    c = {};
    c.font.color = 0x00ABCDEF;  // another one
    c.font.bold = true;
    styles.push_back(c);
    c = {};
    c.font.name = "Times New Roman";
    c.font.size = 18;
    c.font.bold = true;
    c.font.color = 255;
    styles.push_back(c);
    c = {};
    // A half point: .xls files store font heights in twentieths of a point, here 210.
    c.font.size = 10.5;
    styles.push_back(c);
    for (int fill : {15, 1, 6, 56}) {
        c = {};
        c.fillColorIndex = fill;
        styles.push_back(c);
    }
    for (const BorderCase& b : kBorderCases) {
        // One style for each edge, so a border written on the wrong side is noticed: eight pairs
        // of line and weight on four edges make 32 styles.
        for (int edge = 0; edge < 4; ++edge) {
            c = {};
            c.borders[edge] = {b.line, b.weight};
            styles.push_back(c);
        }
    }
    c = {};  // the header cell of an export
    c.font.bold = true;
    c.fillColorIndex = 15;
    c.borders[int(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
    styles.push_back(c);
    c = {};
    // Applied to a text, a number and a date alike. It is the last style, on row 47, where the
    // plain number 47 * 1.5 = 70.5 must read back as a date and the text as text.
    c.dateFormat = true;
    c.font.italic = true;
    styles.push_back(c);
    uint32_t row = 1;
    for (const CellStyle& style : styles) {
        // Cells refer to a style by the index the book returns, so the style is added before the
        // cells that use it.
        const uint32_t index = book.addStyle(style);
        book.text(s, row, 1, "estilo " + std::to_string(row), index);
        book.number(s, row, 2, row * 1.5, index);
        book.date(s, row, 3, 45000 + row, index);
        ++row;
    }
}

// An empty sheet stands between two with cells, and the active sheet is the last one, so neither
// an empty sheet nor the active mark can pass by resting on the first position.
void sheetsBook(MemoryWorkbook& book) {
    book.addSheet("Primera");
    book.addSheet("Vacía");
    const int third = book.addSheet("Tercera hoja");
    book.number(0, 1, 1, 1);
    book.text(third, 3, 5, "en E3");
    // Column 256 is the last one of an .xls sheet. This cell of row 2 is put after one of row 3.
    book.number(third, 2, 256, 256);
    book.setActive(third);
}

// The smallest book that can be saved: one sheet without cells.
void emptyBook(MemoryWorkbook& book) {
    book.addSheet("Hoja1");
}

struct RoundTripCase {
    // Used for the file's name and for the test's name, where googletest takes only letters,
    // digits and underscores.
    const char* name;
    // Fills a book that the test has created, so each combination of case and extension starts
    // from a new one.
    void (*build)(MemoryWorkbook&);
    // libfreexl 1.0.6 cannot open a file where a shared string continues over more than one
    // CONTINUE record and is not the last string (xlrd reads those files).
    bool freexl = true;
};
const RoundTripCase kRoundTrips[] = {
    {"types", typesBook},   {"accents", accentsBook}, {"longText", longTextBook, false},
    {"styles", stylesBook}, {"sheets", sheetsBook},   {"empty", emptyBook},
};

// The folder and what is in it are deleted with the object, so a test has to read its files while
// this is still in scope.
class TempFolder {
  public:
    // Joins the names without touching the disk: the file, and any folder inside the name, may not
    // exist.
    std::string path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    // Hidden files are listed, so a leftover temporary file with a leading dot is seen; subfolders
    // are not.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

// The parameter pairs a workbook with an extension, and the format follows from that extension
// alone.
class RoundTrip : public ::testing::TestWithParam<std::tuple<RoundTripCase, const char*>> {};

TEST_P(RoundTrip, IndependentReadersSeeTheWorkbook) {
    const auto& [c, extension] = GetParam();
    MemoryWorkbook book;
    c.build(book);
    TempFolder folder;
    const std::string path = folder.path(std::string(c.name) + extension);
    // The path already has a known extension, so it must come back as given; the rest of the test
    // reads from it.
    ASSERT_EQ(saveWorkbookFile(book, path), path);
    const bool xls = std::string(extension) == ".xls";
    // An .xlsx file is a ZIP package of XML parts, which can be checked as a container before a
    // reader opens it; an .xls file is not.
    if (!xls) {
        EXPECT_EQ(hardening::checkXlsx(readFile(path), book.sheetCount()), "");
        EXPECT_TRUE(unzipTest(path));
    }
    expectSameWorkbook(book, readWithPython(path));
    // A second reader for .xls, which does not share the Python reader's view of long strings and
    // their continuation records.
    if (xls && c.freexl) {
        std::string error;
        const auto sheets = readWithFreexl(path, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(sheets.size(), size_t(book.sheetCount()));
        for (int s = 0; s < book.sheetCount(); ++s) {
            EXPECT_EQ(sheets[s].name, book.sheetName(s));
            for (const auto& cell : book.sheets()[s].cells) {
                // Only texts are compared here; FreexlReadsTypedValues covers the numbers and
                // dates in freexl's notation.
                if (cell.kind != CellKind::Text) continue;
                const auto found = sheets[s].cells.find({cell.row, cell.col});
                ASSERT_NE(found, sheets[s].cells.end()) << cell.row << "," << cell.col;
                // readWithFreexl() puts a type letter before each value, "s:" for a text.
                EXPECT_EQ(found->second, "s:" + cell.text);
            }
        }
    }
    // The saved file must be the folder's only one, so no temporary file has stayed behind.
    EXPECT_EQ(folder.entries(), QStringList{QString::fromStdString(c.name) + extension});
}

// Six workbooks by two extensions make twelve tests, with names such as types_xls. The suffix is
// written out because a test name cannot hold the extension's dot.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kRoundTrips),
                                            ::testing::Values(".xlsx", ".xls")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == ".xls" ? "_xls"
                                                                                    : "_xlsx");
                         });

// ---- .xls specifics ----

TEST(XlsFile, FreexlReadsTypedValues) {
    MemoryWorkbook book;
    typesBook(book);
    TempFolder folder;
    const std::string path = saveWorkbookFile(book, folder.path("tipos.xls"));
    std::string error;
    const auto sheets = readWithFreexl(path, error);
    ASSERT_EQ(sheets.size(), 1u);
    const auto& cells = sheets[0].cells;
    // The keys are row and column, both from 1, and the letter before the colon is the type freexl
    // found: n for a number, d for a date, s for a text.
    EXPECT_EQ(cells.at({2, 1}), "n:42");
    // 17 significant digits, which are enough to tell any two doubles apart, so the text shows
    // that the exact value was stored.
    EXPECT_EQ(cells.at({7, 1}), "n:0.10000000000000001");
    EXPECT_EQ(cells.at({10, 1}), "n:0.33333333333333331");
    EXPECT_EQ(cells.at({1, 4}), "d:2024-01-01");
    EXPECT_EQ(cells.at({3, 4}), "d:2000-01-01");  // the date format shows no time
    // The book's day 2. A serial written without allowing for the files' extra leap day would show
    // as 1900-01-02.
    EXPECT_EQ(cells.at({2, 4}), "d:1900-01-01");
    EXPECT_EQ(cells.at({4, 4}), "d:1900-03-01");
    EXPECT_EQ(cells.at({1, 2}), "s:texto");
}

// The header of a compound file lists 109 allocation sectors. With sectors of 512 bytes each of
// them covers 128 sectors, so the header reaches 109 * 128 * 512 = 7,143,424 bytes, and a larger
// file has to list the others in sectors of their own.
TEST(XlsFile, PastSevenMegabytesWithExtraAllocationTables) {
    MemoryWorkbook book;
    const int s = book.addSheet("Grande");
    // Close to the 65,536 rows of an .xls sheet but within them.
    const uint32_t rows = 65000;
    for (uint32_t r = 1; r <= rows; ++r) {
        book.text(s, r, 1, "Cliente " + std::to_string(r));
        // Only 50 different texts, so many cells share each one, while the texts of columns 1 and
        // 7 differ in every row.
        book.text(s, r, 2, "Provincia " + std::to_string(r % 50));
        // With nine decimals the value does not fit the short number form of .xls and takes a full
        // double, which also helps the file to grow.
        book.number(s, r, 3, r + 0.123456789);
        book.number(s, r, 4, r * 3.0 + 0.987654321);
        book.date(s, r, 5, 40000 + r % 5000);
        book.boolean(s, r, 6, r % 2 == 0);
        book.text(s, r, 7, "Observación número " + std::to_string(r * 7));
    }
    TempFolder folder;
    const std::string path = saveWorkbookFile(book, folder.path("grande.xls"));
    // Guards the premise of the test: 7 * 1024 * 1024 is 7,340,032 bytes, past what the header
    // alone can list. If the data were cut down, this fails instead of the test losing its point.
    EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 7 * 1024 * 1024);

    std::string error;
    const auto sheets = readWithFreexl(path, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(sheets.size(), 1u);
    const auto& cells = sheets[0].cells;
    EXPECT_EQ(cells.size(), size_t(rows) * 7);
    EXPECT_EQ(cells.at({rows, 6}), "n:1");  // freexl reads booleans as integers
    EXPECT_EQ(cells.at({rows, 1}), "s:Cliente 65000");
    // 65000 * 7 = 455000. The last row is the one checked because its data depends on the far end
    // of the file being found.
    EXPECT_EQ(cells.at({rows, 7}), "s:Observación número 455000");
    EXPECT_EQ(cells.at({rows, 3}), "n:65000.123456788999");

    // In this mode the reader returns the sheet's size and its last row, not the 455,000 cells one
    // by one.
    const QJsonObject summary = readWithPython(path, "summary");
    const QJsonObject sheet = summary["sheets"][0].toObject();
    EXPECT_EQ(sheet["rows"].toInt(), int(rows));
    EXPECT_EQ(sheet["cols"].toInt(), 7);
    const QJsonArray last = sheet["last"].toArray();
    EXPECT_EQ(last[0].toString(), "Cliente 65000");
    EXPECT_EQ(last[2].toDouble(), 65000.123456789);
    // The last row is even, so its boolean is true, and it is expected here as the integer 1.
    EXPECT_EQ(last[5].toInt(), 1);
    EXPECT_EQ(last[6].toString(), "Observación número 455000");
}

// ---- Limits ----

struct LimitCase {
    const char* extension;
    // The position of the farthest cell, counted from 1, not the number of cells written.
    uint32_t rows, cols;
    bool fits;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, OverLimitSheetsWriteNoFile) {
    const LimitCase c = GetParam();
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    // Together with the far cell this makes a sheet of two cells, so even the largest extent is
    // quick to write.
    book.number(s, 1, 1, 1);
    book.number(s, c.rows, c.cols, 2);
    TempFolder folder;
    const std::string path = folder.path(std::string("limite") + c.extension);
    if (c.fits) {
        EXPECT_NO_THROW(saveWorkbookFile(book, path));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    } else {
        try {
            saveWorkbookFile(book, path);
            ADD_FAILURE() << "saved an over-limit sheet";
        } catch (const WriteError& e) {
            // The message has to tell the user which file and which sheet, so both are looked for.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Hoja1"), std::string::npos) << e.what();
        }
        // A refused sheet leaves neither the file nor a temporary one.
        EXPECT_TRUE(folder.entries().isEmpty());
    }
}

// For each format the largest sheet that fits, then one row more and one column more, each alone,
// so that both limits are tested separately. The sizes are 2^16 by 2^8 for .xls and 2^20 by 2^14
// for .xlsx.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limits,
    ::testing::Values(LimitCase{".xls", 65536, 256, true}, LimitCase{".xls", 65537, 1, false},
                      LimitCase{".xls", 1, 257, false}, LimitCase{".xlsx", 1048576, 16384, true},
                      LimitCase{".xlsx", 1048577, 1, false}, LimitCase{".xlsx", 1, 16385, false}));

// The length is counted in UTF-16 units, as a spreadsheet counts: a character outside the basic
// plane takes two. A .csv keeps the text whole.
TEST(Limits, TextLongerThanACellHoldsIsRefused) {
    struct Case {
        const char* extension;
        std::string text;
        const char* message;  // empty: saved
    };
    // In the .xlsx case 32,766 letters and one emoji of two units make 32,768. Counted as
    // characters it would be 32,767 and would pass.
    const std::vector<Case> cases = {
        {".xls", std::string(32768, 'x'),
         "cell B3 of sheet 'Hoja1': the text has 32,768 characters, more than the 32,767 a cell "
         "of this file holds."},
        {".xlsx", std::string(32766, 'x') + "\xF0\x9F\x98\x80", "the text has 32,768 characters"},
        {".csv", std::string(40000, 'x'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        MemoryWorkbook book;
        // Row 3, column 2 is the cell that the message calls B3.
        book.text(book.addSheet("Hoja1"), 3, 2, c.text);
        TempFolder folder;
        const std::string path = folder.path(std::string("largo") + c.extension);
        try {
            saveWorkbookFile(book, path);
            // Reaching this line means the file was saved, which is right only for the case with
            // an empty message.
            EXPECT_STREQ(c.message, "");
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // find() with an empty message succeeds at position 0, so this check is what fails
            // when the .csv is refused.
            EXPECT_TRUE(*c.message) << e.what();
            EXPECT_TRUE(folder.entries().isEmpty());
        }
    }
}

// ---- Names and failures ----

TEST(SaveWorkbookFile, PicksTheFormatByExtensionWithoutRegardToCase) {
    MemoryWorkbook book;
    book.text(book.addSheet("Hoja1"), 1, 1, "a");
    TempFolder folder;
    const struct {
        const char* name;
        const char* written;
        // The first bytes of the file, which prove the format whatever its name: a compound file
        // for .xls, a ZIP for .xlsx, and the UTF-8 byte order mark for .csv.
        std::string magic;
    } cases[] = {
        {"datos.XLS", "datos.XLS", std::string("\xD0\xCF\x11\xE0", 4)},
        {"datos.Xlsx", "datos.Xlsx", "PK"},
        {"datos.CSV", "datos.CSV", "\xEF\xBB\xBF"},
        {"datos", "datos.xlsx", "PK"},
        {"otra.carpeta/../libro", "otra.carpeta/../libro.xlsx", "PK"},
    };
    // The last case passes through this folder and back, so it has to exist. Its name has a dot,
    // which must not be taken for the file's extension.
    QDir(QString::fromStdString(folder.path(""))).mkdir("otra.carpeta");
    for (const auto& c : cases) {
        const std::string written = saveWorkbookFile(book, folder.path(c.name));
        // The returned path keeps the case of the extension and the "..", and differs from the one
        // asked for only where .xlsx was added.
        EXPECT_EQ(written, folder.path(c.written));
        EXPECT_EQ(readFile(written).substr(0, c.magic.size()), c.magic) << c.name;
    }
}

TEST(SaveWorkbookFile, UnknownExtensionIsAnErrorAndWritesNothing) {
    MemoryWorkbook book;
    book.addSheet("Hoja1");
    TempFolder folder;
    // "datos." has a dot with nothing after it. That is refused as an unknown extension, while
    // "datos" without a dot gets .xlsx.
    for (const char* name : {"datos.txt", "datos.xlsm", "datos."}) {
        try {
            saveWorkbookFile(book, folder.path(name));
            ADD_FAILURE() << name;
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(folder.entries().isEmpty());
}

TEST(SaveWorkbookFile, MissingFolderIsAnError) {
    MemoryWorkbook book;
    book.addSheet("Hoja1");
    TempFolder folder;
    for (const char* extension : {".xlsx", ".xls", ".csv"}) {
        // Two levels are missing; the save must report that and not create them.
        const std::string path = folder.path(std::string("no/existe/datos") + extension);
        try {
            saveWorkbookFile(book, path);
            ADD_FAILURE() << path;
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos);
        }
    }
}

TEST(SaveWorkbookFile, ReadOnlyFolderIsAnError) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    MemoryWorkbook book;
    book.addSheet("Hoja1");
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.path("solo-lectura"));
    QDir().mkdir(dir);
    // Without the write permission no file can be created inside, neither the final one nor a
    // temporary one. Reading stays allowed, so the folder can still be listed after the saves.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (const char* extension : {".xlsx", ".xls", ".csv"}) {
        const std::string path = folder.path(std::string("solo-lectura/datos") + extension);
        EXPECT_THROW(saveWorkbookFile(book, path), WriteError) << extension;
    }
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Gives the write permission back before the temporary folder is removed at the end of the
    // test.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(SaveWorkbookFile, ExistingFileSurvivesAFailedSave) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    // Enough rows for the file to pass the 16 KiB limit in the three formats, .xlsx with its
    // compression included, so the failure comes while data is being written.
    for (uint32_t r = 1; r <= 20000; ++r) {
        book.text(s, r, 1, "texto de relleno " + std::to_string(r));
        book.number(s, r, 2, r + 0.5);
    }
    for (const char* extension : {".xlsx", ".xls", ".csv"}) {
        TempFolder folder;
        const std::string path = folder.path(std::string("datos") + extension);
        {
            // The inner block closes the file, which puts its content on the disk before the save
            // begins.
            QFile existing(QString::fromStdString(path));
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("contenido anterior");
        }
        {
            // Lives only in this block, so the limit object is gone before the checks below read
            // the file.
            FileSizeLimit limit(16 * 1024);
            try {
                saveWorkbookFile(book, path);
                ADD_FAILURE() << "a write past the size limit succeeded for " << extension;
            } catch (const WriteError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
        // Comparing inside EXPECT_TRUE prints the extension on a failure, not the content of a
        // file that may be large.
        EXPECT_TRUE(readFile(path) == "contenido anterior") << extension;
        EXPECT_EQ(folder.entries(), QStringList{QString("datos") + extension}) << extension;
    }
}

TEST(SaveWorkbookFile, ReplacesAnExistingFileKeepingItsPermissions) {
    MemoryWorkbook book;
    book.text(book.addSheet("Hoja1"), 1, 1, "nuevo");
    for (const char* extension : {".xlsx", ".xls", ".csv"}) {
        TempFolder folder;
        const QString path = QString::fromStdString(folder.path(std::string("d") + extension));
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.close();
        // Read and write for the owner and read for the group, 0640 in octal, which the final
        // check expects.
        const auto permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QFile::setPermissions(path, permissions);
        saveWorkbookFile(book, path.toStdString());
        // The old file was empty, so any size above zero shows that it was replaced; without this
        // the permission check could pass on the untouched file.
        EXPECT_GT(QFileInfo(path).size(), 0) << extension;
        struct stat info {};
        stat(path.toStdString().c_str(), &info);
        // The mask drops the file type bits from st_mode and leaves the nine permission bits.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << extension;
    }
}

// ---- CSV ----

TEST(CsvFile, ActiveSheetAsRfc4180Text) {
    MemoryWorkbook book;
    // The first sheet is not the active one; its "no" must not show up in the file.
    book.text(book.addSheet("Otra"), 1, 1, "no");
    const int s = book.addSheet("Activa");
    book.setActive(s);
    book.text(s, 1, 1, "Nombre");
    book.text(s, 1, 3, "Fecha");
    book.text(s, 2, 1, "Peña, José");
    book.text(s, 2, 2, "dijo \"hola\"");
    book.date(s, 2, 3, 45292);
    book.text(s, 3, 1, "dos\nlíneas");
    book.number(s, 3, 2, 1234.5);
    // 36526 is 2000-01-01 and .75 of a day is 18:00:00. A date with a fraction is written with its
    // time, while 45292 above gives the date alone.
    book.date(s, 3, 3, 36526.75);
    book.boolean(s, 4, 2, true);
    book.number(s, 4, 3, -7);
    // An empty cell still extends the sheet to row 5, which comes out as a line of three empty
    // fields.
    book.put(s, 5, 1, CellKind::Empty);
    TempFolder folder;
    const std::string path = saveWorkbookFile(book, folder.path("datos.csv"));
    // Each line has as many fields as the widest row, three. Only fields with a comma, a quote or
    // a line break are quoted, quotes inside them are doubled, and a line break inside a field
    // stays a single line feed while lines end in CR LF.
    EXPECT_EQ(readFile(path),
              "\xEF\xBB\xBF"
              "Nombre,,Fecha\r\n"
              "\"Peña, José\",\"dijo \"\"hola\"\"\",2024-01-01\r\n"
              "\"dos\nlíneas\",1234.5,2000-01-01 18:00:00\r\n"
              ",TRUE,-7\r\n"
              ",,\r\n");
}

// A sheet continued on others is one file: their rows follow, each without its head rows, as
// wide as the widest sheet.
TEST(CsvFile, ContinuedSheetsFollowWithoutTheirHeadRows) {
    MemoryWorkbook book;
    const int first = book.addSheet("Datos");
    book.text(first, 1, 1, "n");
    book.number(first, 2, 1, 1);
    book.number(first, 3, 1, 2);
    // This sheet lies between the two that belong together but is not in the list, so its text
    // must be left out.
    const int other = book.addSheet("Otra");
    book.text(other, 1, 1, "no");
    const int second = book.addSheet("Datos (2)");
    book.text(second, 1, 1, "n");
    book.number(second, 2, 1, 3);
    // Makes the second sheet two columns wide, so the lines of the first one get a comma for the
    // column they lack: "n," and "1,".
    book.number(second, 2, 2, 4);
    book.setActive(first);
    SaveOptions options;
    options.csvContinuedSheets = {"Datos (2)"};
    // Row 1 of "Datos (2)" is skipped, so its "n" is not repeated. The active sheet keeps its own
    // head row.
    options.csvHeadRows = 1;
    TempFolder folder;
    EXPECT_EQ(readFile(saveWorkbookFile(book, folder.path("datos.csv"), options)),
              "\xEF\xBB\xBFn,\r\n1,\r\n2,\r\n3,4\r\n");
}

TEST(CsvFile, EmptySheetIsAnEmptyText) {
    MemoryWorkbook book;
    book.addSheet("Hoja1");
    TempFolder folder;
    // A sheet without cells has no lines, not even an empty one: the file is the byte order mark
    // alone.
    EXPECT_EQ(readFile(saveWorkbookFile(book, folder.path("vacio.csv"))), "\xEF\xBB\xBF");
}

// ---- Text a file cannot hold ----

struct BadTextCase {
    const char* extension;
    const char* what;  // "sheet", "font" or "cell"
    // Raw bytes, which in several cases are not UTF-8.
    std::string text;
    // What follows the path in the message. Bytes that cannot be shown appear as \x and two
    // digits, here with the backslash doubled for the literal.
    std::string reason;
};

// "Ari\x02" and "al" are separate literals because the a would otherwise be read as a hex digit of
// the escape. C3 before an o lacks its continuation byte, ED A0 80 encodes half of a surrogate
// pair, which UTF-8 forbids, and EF BF BF is U+FFFF. The name of 256 letters is one over the
// limit.
const BadTextCase kBadTexts[] = {
    {".xlsx", "sheet", "Hoja\x01", "the sheet name 'Hoja\\x01' contains a control character."},
    {".xls", "sheet", "Hoja\tuno", "the sheet name 'Hoja\\x09uno' contains a control character."},
    {".xlsx", "sheet", "A\xC3o", "the sheet name 'A\\xC3o' is not valid UTF-8."},
    {".xlsx", "font",
     "Ari\x02"
     "al",
     "the font name 'Ari\\x02al' contains a control character."},
    {".xls", "font", "Ari\x1B[31mal",
     "the font name 'Ari\\x1B[31mal' contains a control character."},
    {".xls", "font", "Arial\xFF", "the font name 'Arial\\xFF' is not valid UTF-8."},
    {".xls", "font", std::string(256, 'F'),
     "the font name '" + std::string(256, 'F') + "' is longer than 255 characters."},
    {".xlsx", "cell", "caf\xE9", "cell B1 of sheet 'Hoja1': the text is not valid UTF-8."},
    {".xls", "cell", "caf\xE9", "cell B1 of sheet 'Hoja1': the text is not valid UTF-8."},
    {".csv", "cell", "caf\xE9", "cell B1 of sheet 'Hoja1': the text is not valid UTF-8."},
    {".xlsx", "cell", "\xED\xA0\x80", "cell B1 of sheet 'Hoja1': the text is not valid UTF-8."},
    {".xlsx", "font", "Arial \xEF\xBF\xBF",
     "the font name 'Arial \xEF\xBF\xBF' holds a character (U+FFFE or U+FFFF) that an .xlsx file "
     "cannot hold."},
};

// Such texts made files that no reader opens (bytes that are not UTF-8 inside the XML, control
// characters in a sheet or font name) or mojibake: the save fails naming them and writes nothing.
TEST(BadText, TextTheFormatCannotHoldIsAnErrorAndWritesNothing) {
    for (const BadTextCase& c : kBadTexts) {
        SCOPED_TRACE(std::string(c.extension) + " " + c.what + " " + c.reason);
        MemoryWorkbook book;
        const std::string what = c.what;
        CellStyle style;
        // A font name reaches the file only through a style that a cell uses, so the style is
        // filled in here and given to the first cell below.
        if (what == "font") style.font.name = c.text;
        const int s = book.addSheet(what == "sheet" ? c.text : "Hoja1");
        book.text(s, 1, 1, "bien", what == "font" ? book.addStyle(style) : 0);
        // The bad text goes into row 1, column 2, the B1 of the messages, next to a valid cell.
        book.text(s, 1, 2, what == "cell" ? c.text : "bien");
        TempFolder folder;
        const std::string path = folder.path(std::string("texto") + c.extension);
        try {
            saveWorkbookFile(book, path);
            ADD_FAILURE() << "saved";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot save the workbook as '" + path + "': " + c.reason);
        }
        EXPECT_TRUE(folder.entries().isEmpty());
    }
}

// Control characters inside a cell's text are kept: the format holds them.
TEST(BadText, ControlCharactersInACellAreKept) {
    MemoryWorkbook book;
    // The escape ends at the t, which is no hex digit, so the text holds a tab and the single
    // character U+0001.
    book.text(book.addSheet("Hoja1"), 1, 1, "uno\tdos\x01tres");
    TempFolder folder;
    const std::string path = saveWorkbookFile(book, folder.path("c.xls"));
    const QJsonObject read = readWithPython(path);
    EXPECT_EQ(read["sheets"][0]["cells"][0]["v"].toString().toStdString(), "uno\tdos\x01tres");
}

// ---- Dates before 1900 ----

double daysOf(int year, int month, int day) {
    // Days from 1899-12-30, the book's day 0: 1900-01-01 gives 2 and dates before the start give
    // negative numbers.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// The 1900 date system has no day before 1900-01-01: .xlsx wrote serial 0 or negative ones
// (1899-12-31 read as the time 00:00:00) and .xls shifted 1850-03-15 to 1850-03-16. Those dates
// are their text, with one warning for each sheet that has them; .csv writes them as before.
TEST(EarlyDates, DatesBefore1900AreWrittenAsTheirText) {
    MemoryWorkbook book;
    const int old = book.addSheet("Antiguas");
    const int recent = book.addSheet("Recientes");
    const int other = book.addSheet("Otras");
    const struct {
        double days;
        // The text expected in the file when the date cannot be stored as one.
        const char* text;  // empty: read as a date
    } dates[] = {
        {daysOf(1850, 3, 15), "1850-03-15"},
        {daysOf(1899, 12, 30), "1899-12-30"},
        {daysOf(1899, 12, 31), "1899-12-31"},
        {daysOf(1899, 12, 31) + 0.5, "1899-12-31 12:00:00"},
        {daysOf(1600, 2, 29), "1600-02-29"},
        {daysOf(1900, 1, 1), ""},
        {daysOf(1900, 2, 28), ""},
        {daysOf(1900, 3, 1), ""},
    };
    uint32_t row = 1;
    for (const auto& d : dates) book.date(old, row++, 1, d.days);
    // A second sheet with an early date, which must bring a warning of its own; the third sheet
    // has none and must not be named.
    book.date(recent, 1, 1, daysOf(1850, 1, 1));
    book.date(other, 1, 1, daysOf(2024, 1, 1));

    for (const char* extension : {".xlsx", ".xls"}) {
        SCOPED_TRACE(extension);
        TempFolder folder;
        const std::string path = folder.path(std::string("fechas") + extension);
        std::vector<std::string> warnings;
        saveWorkbookFile(book, path, {}, &warnings);
        const std::string what = std::string("' of '") + path +
                                 "' has dates before 1900, which the file cannot hold as dates: "
                                 "they are written as text (yyyy-mm-dd).";
        // "Antiguas" has five early dates but gives one warning, and the warnings follow the order
        // of the sheets.
        EXPECT_EQ(warnings, (std::vector<std::string>{"The sheet 'Antiguas" + what,
                                                      "The sheet 'Recientes" + what}));
        const QJsonObject read = readWithPython(path);
        const QJsonArray cells = read["sheets"][0]["cells"].toArray();
        ASSERT_EQ(cells.size(), int(std::size(dates)));
        for (size_t i = 0; i < std::size(dates); ++i) {
            const QJsonObject cell = cells[int(i)].toObject();
            // The first character tells the two kinds of case apart: it is the closing null when
            // the text is empty.
            if (*dates[i].text) {
                EXPECT_EQ(cell["t"].toString(), "s") << dates[i].text;
                EXPECT_EQ(cell["v"].toString().toStdString(), dates[i].text);
            } else {
                EXPECT_EQ(cell["t"].toString(), "d") << dates[i].days;
                // 1900-01-01 and 1900-02-28 lie before the files' extra leap day and 1900-03-01
                // after it, and each must come back as the book's own day number.
                EXPECT_NEAR(cell["v"].toDouble(), dates[i].days, 1e-9);
            }
        }
    }
    book.setActive(old);
    TempFolder folder;
    std::vector<std::string> warnings;
    const std::string csv =
        readFile(saveWorkbookFile(book, folder.path("fechas.csv"), {}, &warnings));
    EXPECT_TRUE(warnings.empty());
    // Skips the three bytes of the byte order mark and takes three lines of ten characters plus CR
    // LF: 3 * 12 = 36.
    EXPECT_EQ(csv.substr(3, 36), "1850-03-15\r\n1899-12-30\r\n1899-12-31\r\n");
}

// ---- Column widths, row heights, frozen panes and the autofilter ----

struct LayoutCase {
    const char* sheet;
    SheetLayout layout;
    // The first cell of the part that scrolls, or empty when nothing is frozen.
    const char* freeze;
    // The filter's area as the reader gives it, empty without a filter.
    const char* filter;
    std::map<std::string, double> widths;   // by column letters
    std::map<std::string, double> heights;  // set heights, by row
};

std::vector<LayoutCase> layoutCases() {
    SheetLayout header;
    // Each entry has the first and last column, the width in characters and whether the width was
    // set.
    header.columns = {{1, 1, 12, true}, {2, 4, 30, true}};
    // Rows before, between and after the cells' row blocks.
    header.rows = {{1, 30, true}, {2, 18.75, true}, {40, 40, true}, {70, 15, true}};
    header.frozenRows = 1;
    // The area is given as first row, first column, last row and last column, so this is A1:D50.
    header.autoFilter = CellArea{1, 1, 50, 4};
    SheetLayout both;
    both.frozenRows = 3;
    both.frozenCols = 1;
    // An area of one cell, which the reader gives as "B3" and not as a range.
    both.autoFilter = CellArea{3, 2, 3, 2};
    SheetLayout columns;
    columns.frozenCols = 2;
    // The narrow end and the wide end of column widths, with column 4 between them left as it is.
    columns.columns = {{3, 3, 0.5, true}, {5, 5, 255, true}};
    // The widths read back include the cell's padding: 12 digits of 7 pixels and 5 more are 89
    // pixels, and 89 / 7 cut to 256ths is 12.7109375. A width of 0.5 gives 8.5 pixels, rounded to
    // 9, which is 1.28515625. The apostrophes in one sheet's name have to be doubled where a
    // reference to the sheet quotes it.
    return {
        {"Sin diseño", {}, "", "", {}, {}},
        {"Cabecera",
         header,
         "A2",
         "A1:D50",
         {{"A", 12.7109375}, {"B", 30.7109375}, {"C", 30.7109375}, {"D", 30.7109375}},
         {{"1", 30}, {"2", 18.75}, {"40", 40}, {"70", 15}}},
        {"Filas y 'columnas' aparte", both, "B4", "B3", {}, {}},
        {"Columnas", columns, "C1", "", {{"C", 1.28515625}, {"E", 255.7109375}}, {}},
    };
}

// Turns the reader's object into a map, so that widths and heights can be compared whole and a
// failure prints both sides.
std::map<std::string, double> numbers(const QJsonObject& object) {
    std::map<std::string, double> out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        out[it.key().toStdString()] = it.value().toDouble();
    }
    return out;
}

// The parameter is the extension, so both formats must meet the same expectations from one set of
// layouts.
class LayoutFiles : public ::testing::TestWithParam<const char*> {};

// What a sheet's layout sets is where openpyxl and xlrd find it; a sheet without one has none.
TEST_P(LayoutFiles, IndependentReadersSeeWidthsHeightsPanesAndFilter) {
    const std::vector<LayoutCase> cases = layoutCases();
    MemoryWorkbook book;
    for (const LayoutCase& c : cases) {
        const int s = book.addSheet(c.sheet);
        for (uint32_t r = 1; r <= 50; ++r) {
            // Fills A1:D50. The row heights set in "Cabecera" fall on rows with cells and on row
            // 70, which has none.
            for (uint32_t col = 1; col <= 4; ++col) book.number(s, r, col, r * 10 + col);
        }
        book.setLayout(s, c.layout);
    }
    TempFolder folder;
    const std::string path = folder.path(std::string("diseno") + GetParam());
    saveWorkbookFile(book, path);
    const QJsonObject read = readWithPython(path, "layout");
    ASSERT_EQ(read["sheets"].toArray().size(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const LayoutCase& c = cases[i];
        const QJsonObject sheet = read["sheets"][int(i)].toObject();
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(sheet["freeze"].toString().toStdString(), c.freeze);
        EXPECT_EQ(sheet["filter"].toString().toStdString(), c.filter);
        // The maps are compared whole, so a width or height that the layout did not set fails too.
        EXPECT_EQ(numbers(sheet["widths"].toObject()), c.widths);
        EXPECT_EQ(numbers(sheet["heights"].toObject()), c.heights);
    }
    // The filters' hidden built-in names, each local to its sheet (openpyxl keeps those of an
    // .xlsx file to itself: XlsxLayout checks them in the workbook part).
    if (std::string(GetParam()) == ".xls") {
        // 1 and 2 are the positions, counted from 0, of the two sheets with a filter, "Cabecera"
        // and the one with apostrophes in its name.
        EXPECT_EQ(read["names"].toArray(),
                  (QJsonArray{QJsonArray{"_FilterDatabase", 1, true, true},
                              QJsonArray{"_FilterDatabase", 2, true, true}}));
    }
}

// A scrolled window opens where it was: the frozen rows and columns start at its first visible
// ones, and the pane beside them shows what follows them, as the viewer does.
TEST_P(LayoutFiles, ScrolledSheetOpensAtItsScrollPositionNotAtTheTop) {
    struct Case {
        const char* sheet;
        uint32_t topRow, leftCol, frozenRows, frozenCols;
        // The first visible cell of the window.
        const char* view;
        // The first cell after the frozen ones, counted from the scroll position: top row 500 with
        // 3 frozen rows gives row 503, and column 2 with 1 frozen column gives column C.
        const char* freeze;
    };
    const Case cases[] = {
        {"Sin inmovilizar", 500, 3, 0, 0, "C500", ""},
        {"Filas", 500, 1, 3, 0, "A500", "A503"},
        {"Columnas", 1, 5, 0, 2, "E1", "G1"},
        {"Filas y columnas", 10, 2, 2, 1, "B10", "C12"},
    };
    MemoryWorkbook book;
    for (const Case& c : cases) {
        const int s = book.addSheet(c.sheet);
        // A cell beyond each of the scroll positions, so the windows open inside the sheet's used
        // area.
        book.number(s, 600, 8, 1);
        SheetLayout layout;
        layout.topRow = c.topRow;
        layout.leftCol = c.leftCol;
        layout.frozenRows = c.frozenRows;
        layout.frozenCols = c.frozenCols;
        book.setLayout(s, layout);
    }
    TempFolder folder;
    const std::string path = folder.path(std::string("desplazada") + GetParam());
    saveWorkbookFile(book, path);
    const QJsonArray sheets = readWithPython(path, "layout")["sheets"].toArray();
    ASSERT_EQ(sheets.size(), int(std::size(cases)));
    for (int i = 0; i < sheets.size(); ++i) {
        const Case& c = cases[i];
        const QJsonObject sheet = sheets[i].toObject();
        SCOPED_TRACE(c.sheet);
        EXPECT_EQ(sheet["view"].toString().toStdString(), c.view);
        EXPECT_EQ(sheet["freeze"].toString().toStdString(), c.freeze);
        // The split is the number of frozen rows and columns, which stays the same however far the
        // sheet is scrolled.
        EXPECT_EQ(sheet["split"].toArray(), (QJsonArray{int(c.frozenRows), int(c.frozenCols)}));
    }
}

// Formats given to whole columns and rows are stored as column and row formats.
TEST_P(LayoutFiles, ColumnAndRowFormatsAreStoredAsSuch) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    book.text(s, 1, 1, "Nombre");
    CellStyle bold;
    bold.font.bold = true;
    const uint32_t style = book.addStyle(bold);
    SheetLayout layout;
    // Columns 2 and 3 have a style but no set width; column 5 has a set width and the default
    // style 0.
    layout.columns = {{2, 3, 8.43, false, style}, {5, 5, 20, true, 0}};
    // Row 3 has the style, and row 4 a height that is not marked as set.
    layout.rows = {{3, 12.75, false, style}, {4, 24, false, 0}};
    book.setLayout(s, layout);
    TempFolder folder;
    const std::string path = folder.path(std::string("formatos") + GetParam());
    saveWorkbookFile(book, path);
    const QJsonObject sheet = readWithPython(path, "layout")["sheets"][0].toObject();
    // The only cell is A1, so the bold reported here can only come from the column and row formats
    // themselves.
    EXPECT_EQ(sheet["boldColumns"].toArray(), (QJsonArray{"B", "C"}));
    EXPECT_EQ(sheet["boldRows"].toArray(), (QJsonArray{"3"}));
    // A height the fonts make is stored, but not as a set one (which openpyxl cannot tell).
    if (std::string(GetParam()) == ".xls") {
        EXPECT_TRUE(sheet["heights"].toObject().isEmpty());
    } else {
        EXPECT_EQ(sheet["heights"].toObject()["4"].toDouble(), 24);
    }
    // 20 * 7 + 5 = 145 pixels, and 145 / 7 cut to 256ths is 20.7109375.
    EXPECT_EQ(sheet["widths"].toObject()["E"].toDouble(), 20.7109375);
}

// The + 1 steps over the dot of the extension, which a test name cannot hold.
INSTANTIATE_TEST_SUITE_P(Formats, LayoutFiles, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Whole columns and a filter over whole columns end at the last column and row of an .xls sheet.
TEST(XlsFile, LayoutBeyondTheSheetEndsAtItsLastRowAndColumn) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    book.text(s, 1, 1, "Nombre");
    SheetLayout layout;
    // The first span starts inside the sheet and is cut at column 256, leaving IT, IU and IV; the
    // second lies wholly outside and must vanish.
    layout.columns = {{254, 16384, 5, true}, {16000, 16001, 9, true}};
    // 65536 is the last row of an .xls sheet, so its height is kept and the next one is dropped.
    layout.rows = {{65536, 20, true}, {65537, 20, true}};
    layout.autoFilter = CellArea{1, 1, 1048576, 3};
    // More frozen rows than the sheet has. The reader then finds the pane at A65536, so one row is
    // left to scroll.
    layout.frozenRows = 70000;
    book.setLayout(s, layout);
    // A window scrolled past the last row and column keeps its frozen rows and columns, which
    // end at the sheet's last ones.
    SheetLayout scrolled;
    scrolled.topRow = 70000;
    scrolled.leftCol = 300;
    scrolled.frozenRows = 3;
    scrolled.frozenCols = 1;
    book.setLayout(book.addSheet("Hoja2"), scrolled);
    TempFolder folder;
    const std::string path = folder.path("grande.xls");
    saveWorkbookFile(book, path);
    const QJsonObject read = readWithPython(path, "layout");
    const QJsonObject second = read["sheets"][1].toObject();
    // The window moves back until the frozen part and one more cell fit: 65533 + 3 = 65536 for the
    // rows, and column 255 (IU) + 1 = 256 (IV) for the columns.
    EXPECT_EQ(second["view"].toString(), "IU65533");
    EXPECT_EQ(second["freeze"].toString(), "IV65536");
    EXPECT_EQ(second["split"].toArray(), (QJsonArray{3, 1}));
    const QJsonObject sheet = read["sheets"][0].toObject();
    EXPECT_EQ(
        numbers(sheet["widths"].toObject()),
        (std::map<std::string, double>{{"IT", 5.7109375}, {"IU", 5.7109375}, {"IV", 5.7109375}}));
    EXPECT_EQ(numbers(sheet["heights"].toObject()), (std::map<std::string, double>{{"65536", 20}}));
    // The filter asked for row 1048576 and ends at 65536, while its columns, which fit, stay as
    // given.
    EXPECT_EQ(sheet["filter"].toString(), "A1:C65536");
    EXPECT_EQ(sheet["freeze"].toString(), "A65536");
}

}  // namespace
}  // namespace writers::testing
