// LibreOffice headless converts every format we write back to CSV.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

TEST(LibreOffice, ConvertsEachFormatToTheSameCsv) {
    if (!sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    MemoryWorkbook book;
    const int s = book.addSheet("Datos");
    book.text(s, 1, 1, "Nombre");
    book.text(s, 1, 2, "Importe");
    book.text(s, 2, 1, "Peña, José");
    book.number(s, 2, 2, 1234.5);
    book.text(s, 3, 1, std::string(9000, 'x'));
    book.number(s, 3, 2, -7);
    QTemporaryDir dir;
    for (const char* extension : {".xlsx", ".xls", ".csv"}) {
        const std::string path = saveWorkbookFile(
            book, QDir(dir.path()).filePath(QString("libro") + extension).toStdString());
        const QString out = QDir(dir.path()).filePath(QString("csv") + extension);
        QDir().mkdir(out);
        EXPECT_EQ(convertWithSoffice(path, out.toStdString()),
                  "Nombre,Importe\n\"Peña, José\",1234.5\n" + std::string(9000, 'x') + ",-7\n")
            << extension;
    }
}

// A field of LibreOffice's CSV: quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Text that looks like the .xlsx character escape, and text XML handles specially, reads back
// in LibreOffice as it was written.
TEST(LibreOffice, ReadsXlsxTextsAsWritten) {
    if (!sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    const std::string texts[] = {
        "_x0041_",  "x_x000D_y",   "_x005F_", "_x005f_x0041_", "_x0041__x0042_",
        "_x",       "_x00",        "_xGHIJ_", "&<>\"' y ]]>",  "  blancos delante y detrás  ",
        "uno\tdos", "dos\nlíneas", "a\rb",    "emoji 😀 𝄞",
    };
    MemoryWorkbook book;
    const int s = book.addSheet("Textos");
    std::string expected;
    uint32_t row = 1;
    for (const std::string& text : texts) {
        book.text(s, row++, 1, text);
        expected += csvField(text) + "\n";
    }
    QTemporaryDir dir;
    const std::string path =
        saveWorkbookFile(book, QDir(dir.path()).filePath("textos.xlsx").toStdString());
    EXPECT_EQ(convertWithSoffice(path, dir.path().toStdString()), expected);
}

// LibreOffice opens both binary formats with the frozen header row and the autofilter, and keeps
// the filter when it stores the sheet as .ods. (Headless, it stores no view settings in an .ods
// file, so the frozen rows of any file, ours or not, are not there to read back.)
TEST(LibreOffice, OpensFrozenRowsAndTheFilterAndKeepsTheFilterInOds) {
    if (!sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    MemoryWorkbook book;
    const int s = book.addSheet("Datos");
    book.text(s, 1, 1, "Nombre");
    book.text(s, 1, 2, "Importe");
    book.text(s, 1, 3, "Fecha");
    for (uint32_t row = 2; row <= 4; ++row) {
        book.text(s, row, 1, "Fila " + std::to_string(row));
        book.number(s, row, 2, row * 1.5);
        book.date(s, row, 3, 45000 + row);
    }
    SheetLayout layout;
    layout.columns = {{1, 3, 15, true}};
    layout.frozenRows = 1;
    layout.autoFilter = CellArea{1, 1, 4, 3};
    book.setLayout(s, layout);
    for (const char* extension : {".xlsx", ".xls"}) {
        SCOPED_TRACE(extension);
        QTemporaryDir dir;
        const std::string path = saveWorkbookFile(
            book, QDir(dir.path()).filePath(QString("libro") + extension).toStdString());
        const QJsonObject read = readWithPython(path, "office");
        const QJsonObject opened = read["sheets"][0].toObject();
        EXPECT_EQ(opened["freeze"].toString(), "A2");
        EXPECT_EQ(opened["filter"].toString(), "A1:C4");
        EXPECT_EQ(read["ods"][0]["filter"].toString(), "A1:C4");
    }
}

// A sheet frozen and scrolled opens in LibreOffice with its frozen rows where they were.
TEST(LibreOffice, OpensAScrolledSheetWithItsFrozenRowsInPlace) {
    if (!sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    MemoryWorkbook book;
    const int s = book.addSheet("Datos");
    for (uint32_t row = 1; row <= 600; ++row) book.number(s, row, 1, row);
    SheetLayout layout;
    layout.topRow = 500;
    layout.frozenRows = 3;
    book.setLayout(s, layout);
    for (const char* extension : {".xlsx", ".xls"}) {
        SCOPED_TRACE(extension);
        QTemporaryDir dir;
        const std::string path = saveWorkbookFile(
            book, QDir(dir.path()).filePath(QString("libro") + extension).toStdString());
        const QJsonObject opened = readWithPython(path, "office")["sheets"][0].toObject();
        EXPECT_EQ(opened["freeze"].toString(), "A503");
    }
}

}  // namespace
}  // namespace writers::testing
