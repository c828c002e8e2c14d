// LibreOffice headless converts every format we write back to CSV.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace spreadsheet::testing {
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

}  // namespace
}  // namespace spreadsheet::testing
