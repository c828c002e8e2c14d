#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

struct GuardCase {
    const char* text;
    const char* guarded;  // the field as the .csv holds it by default
    const char* raw;      // and without the guard
};

// Text cells that begin with = + - @, a tab or a carriage return were written as they are, and a
// spreadsheet opening the .csv ran them as formulas.
TEST(CsvFile, TextThatRunsAsAFormulaWasWrittenUnguarded) {
    const GuardCase cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
         "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=", "'=", "="},
        {"+34 600 000 000", "'+34 600 000 000", "+34 600 000 000"},
        {"-", "'-", "-"},
        {"-1e", "'-1e", "-1e"},
        {"-1.2.3", "'-1.2.3", "-1.2.3"},
        {"- 5", "'- 5", "- 5"},
        {"-.", "'-.", "-."},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)", "@SUM(A1:A2)"},
        {"\tcmd", "'\tcmd", "\tcmd"},
        {"\rcmd", "\"'\rcmd\"", "\"\rcmd\""},
        {"-2.5", "-2.5", "-2.5"},
        {"-12345678901234567890", "-12345678901234567890", "-12345678901234567890"},
        {"+.5", "+.5", "+.5"},
        {"-1E+10", "-1E+10", "-1E+10"},
        {"5-3", "5-3", "5-3"},
        {"a=b", "a=b", "a=b"},
        {"", "", ""},
    };
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    uint32_t row = 1;
    for (const GuardCase& c : cases) book.text(s, row++, 1, c.text);
    book.number(s, row, 1, -7.5);
    QTemporaryDir folder;
    std::string guarded = "\xEF\xBB\xBF", raw = guarded;
    for (const GuardCase& c : cases) {
        guarded += std::string(c.guarded) + "\r\n";
        raw += std::string(c.raw) + "\r\n";
    }
    guarded += "-7.5\r\n";
    raw += "-7.5\r\n";
    EXPECT_EQ(readFile(saveWorkbookFile(book, folder.filePath("guarded.csv").toStdString())),
              guarded);
    SaveOptions options;
    options.csvFormulaGuard = false;
    EXPECT_EQ(readFile(saveWorkbookFile(book, folder.filePath("raw.csv").toStdString(), options)),
              raw);
}

}  // namespace
}  // namespace writers::testing
