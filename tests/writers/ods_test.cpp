// The .ods writer: the package, exact values and texts as odfpy reads them, empty cells as
// repeats, the refusals, and the parts of the text and date encodings.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cfloat>

#include "container_check.h"
#include "file_readers.h"
#include "memory_workbook.h"
#include "ods_table.h"
#include "writers/save.h"
#include "writers/text_encoding.h"
#include "writers/write_error.h"

namespace writers::testing {
namespace {

// Each test gets its own temporary folder, and save() and refusal() write into it. refusal()
// expects the folder to hold no file at all, so a test that calls save() first would fail that
// check.
class OdsFile : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    // Saves the book as .ods, checks the container and returns the path.
    std::string save(const MemoryWorkbook& book, const std::string& name = "libro.ods") {
        const std::string written = saveWorkbookFile(book, path(name));
        EXPECT_EQ(hardening::checkOds(readFile(written)), "");
        EXPECT_TRUE(unzipTest(written));
        return written;
    }
    // The reason a save as .ods fails with, after "...': ".
    std::string refusal(const MemoryWorkbook& book) {
        try {
            saveWorkbookFile(book, path("refused.ods"));
        } catch (const WriteError& e) {
            // Hidden files count too, so a temporary file with a leading dot that stays behind
            // fails the check as well as a half-written .ods.
            EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << "a refused save left a file";
            const std::string message = e.what();
            // The first "': " closes the quoted path. A reason may hold the same three characters,
            // as in "cell B2 of sheet 'Datos': the text...", so the search has to stop at the
            // first one.
            return message.substr(message.find("': ") + 3);
        }
        // Reached when the save threw nothing. No expected reason equals this word, so the
        // caller's comparison fails and shows it.
        return "saved";
    }

    QTemporaryDir dir_;
};

// The results leave out the outermost text:p tags, so a line break shows as the end of one
// paragraph and the start of the next. ODF readers collapse runs of spaces and drop those at a
// paragraph's edges: of three spaces between letters the first stays plain and two are counted,
// while three alone are counted together. A carriage return needs a character reference because
// XML parsers turn a raw one into a line feed.
TEST(OdsText, BlanksTabsLinesAndEscapes) {
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a b"},
        {" a", "<text:s/>a"},
        {"a ", "a<text:s/>"},
        {"a   b", "a <text:s text:c=\"2\"/>b"},
        {"   ", "<text:s text:c=\"3\"/>"},
        {"a\tb", "a\tb"},
        {"a \tb", "a<text:s/>\tb"},
        {"uno\ndos", "uno</text:p><text:p>dos"},
        {"uno\n dos", "uno</text:p><text:p><text:s/>dos"},
        {"a\rb", "a&#13;b"},
        {"<a&b>\"'", "&lt;a&amp;b&gt;\"'"},
        {"Peña 😀", "Peña 😀"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(odsParagraphText(text), encoded) << text;
}

// Serials count days from 1899-12-30, so 60 is 1900-02-28 and 61 is 1900-03-01, with no 29
// February between them. The time appears only when there is a fraction. 2958465.999988426 lies
// about 6 microseconds past 23:59:59 and has to print that second, without a stray fraction or a
// carry into the year 10000.
TEST(OdsText, DateValues) {
    const std::pair<double, std::string> cases[] = {
        {45292, "2024-01-01"},
        {45292.5, "2024-01-01T12:00:00"},
        {0.25, "1899-12-30T06:00:00"},
        {1, "1899-12-31"},
        {-1, "1899-12-29"},
        {60, "1900-02-28"},
        {61, "1900-03-01"},
        {2958465.999988426, "9999-12-31T23:59:59"},
        {45292 + 1.5 / 86400, "2024-01-01T00:00:01.5"},
    };
    for (const auto& [serial, text] : cases) EXPECT_EQ(odsDateValue(serial), text) << serial;
}

// Every kind of value reads back from the file as it was written, in several sheets.
TEST_F(OdsFile, ValuesReadBackExactly) {
    MemoryWorkbook book;
    const int s = book.addSheet("Datos");
    // Values that a shortened decimal text would change: 0.1 + 0.2 needs 17 digits, 5e-324 is the
    // smallest double above zero, and 9007199254740993 is 2^53 + 1, which the compiler already
    // rounds to a neighbouring double.
    const double numbers[] = {0.1 + 0.2, -0.0, DBL_MIN, DBL_MAX, 5e-324, 9007199254740993.0, -7};
    uint32_t row = 1;
    for (double n : numbers) book.number(s, row++, 1, n);
    book.boolean(s, 1, 2, true);
    book.boolean(s, 2, 2, false);
    book.date(s, 3, 2, 45292.75);
    book.date(s, 4, 2, 10);  // before 1900: a date here, text in the other files
    const std::string texts[] = {"  dos  blancos  ", "\tuno\ndos\r\ntres", "&<>\"'", "😀 𝄞"};
    row = 1;
    for (const std::string& t : texts) book.text(s, row++, 3, t);
    const int other = book.addSheet("Otra hoja");
    // The only cell of its sheet, so 999 empty rows and 199 empty columns have to be counted
    // correctly for it to come back in its place.
    book.number(other, 1000, 200, 42);
    book.setActive(other);
    std::vector<std::string> warnings;
    const std::string written = saveWorkbookFile(book, path("valores.ods"), {}, &warnings);
    EXPECT_TRUE(warnings.empty());
    // The reader's answer is keyed by path: an array of sheets on success, otherwise an object
    // whose "error" the assertion prints.
    const QJsonValue read = readWorkbooksWithPython({written})[QString::fromStdString(written)];
    ASSERT_TRUE(read.isArray()) << read["error"].toString().toStdString();
    // Each cell arrives as an array that starts with row, column, type letter and value. Keying by
    // position makes the checks independent of the order in which the reader lists the cells.
    std::map<std::pair<int, int>, QJsonArray> cells;
    for (const QJsonValue& c : read[0]["cells"].toArray())
        cells[std::make_pair(c[0].toInt(), c[1].toInt())] = c.toArray();
    // Asking for a position the reader did not report adds an empty array to the map, hence the
    // capture by reference.
    auto at = [&](int r, int c) { return cells[std::make_pair(r, c)]; };
    row = 1;
    for (double n : numbers) {
        const QJsonArray c = at(static_cast<int>(row++), 1);
        EXPECT_EQ(c[2].toString(), "n");
        EXPECT_EQ(c[3].toDouble(), n);
    }
    EXPECT_EQ(at(1, 2)[3].toBool(), true);
    EXPECT_EQ(at(2, 2)[2].toString(), "b");
    EXPECT_EQ(at(2, 2)[3].toBool(), false);
    EXPECT_EQ(at(3, 2)[2].toString(), "d");
    // A date passes through a text with date and time and back, so it is compared to within a few
    // units in the last place, where plain numbers must be equal.
    EXPECT_DOUBLE_EQ(at(3, 2)[3].toDouble(), 45292.75);
    EXPECT_DOUBLE_EQ(at(4, 2)[3].toDouble(), 10);
    row = 1;
    for (const std::string& t : texts)
        EXPECT_EQ(at(static_cast<int>(row++), 3)[3].toString().toStdString(), t);
    EXPECT_EQ(read[1]["name"].toString(), "Otra hoja");
    // The first cell listed is the one at row 1000, which shows that the repeated empty cells
    // before it are not reported as cells.
    EXPECT_EQ(read[1]["cells"][0].toArray(), (QJsonArray{1000, 200, "n", 42, false, false}));
}

// Empty cells and rows are one repeated element, values carry no displayed text, and a sheet
// with cells far apart stays small.
TEST_F(OdsFile, EmptyCellsAreRepeatsAndValuesHaveNoText) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    book.number(s, 1, 1, 1.5);
    book.date(s, 1, 5, 45292);
    book.boolean(s, 1048576, 16384, true);
    book.addSheet("Vacía");
    const std::string content = zipMember(save(book), "content.xml");
    // Values stand in columns 1 and 5, so columns 2 to 4 are one element repeated 3 times.
    EXPECT_NE(content.find("<table:table-cell office:value-type=\"float\" office:value=\"1.5\"/>"
                           "<table:table-cell table:number-columns-repeated=\"3\"/>"),
              std::string::npos);
    // Rows 1 and 1048576 hold cells; the 1048576 - 2 rows between them are a single repeated row.
    EXPECT_NE(content.find("table:number-rows-repeated=\"1048574\""), std::string::npos);
    EXPECT_NE(content.find("table:number-columns-repeated=\"16383\"/><table:table-cell "
                           "table:style-name=\"ce"),
              std::string::npos);
    // The book has no text cell, so a paragraph here could only be the displayed text of a number,
    // date or boolean.
    EXPECT_EQ(content.find("<text:p>"), std::string::npos);
    // A table holds at least one row, also an empty sheet's.
    EXPECT_NE(content.find("<table:table-row><table:table-cell/></table:table-row></table:table>"),
              std::string::npos);
    EXPECT_LT(content.size(), 4000u);
}

// The texts go into row 2, column 2, which the messages call B2. EF BF BE is the UTF-8 form of
// U+FFFE, and C3 alone is a lead byte without its continuation.
TEST_F(OdsFile, RefusesWhatTheFileCannotHold) {
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"a\x01z",
         "cell B2 of sheet 'Datos': the text holds a control character (U+0001) that an "
         ".ods file cannot hold."},
        {"a\x1f",
         "cell B2 of sheet 'Datos': the text holds a control character (U+001F) that an "
         ".ods file cannot hold."},
        {"\xEF\xBF\xBE",
         "cell B2 of sheet 'Datos': the text holds a character (U+FFFE or U+FFFF) "
         "that an .ods file cannot hold."},
        {"\xC3", "cell B2 of sheet 'Datos': the text is not valid UTF-8."},
    };
    for (const Case& c : cases) {
        MemoryWorkbook book;
        book.text(book.addSheet("Datos"), 2, 2, c.text);
        EXPECT_EQ(refusal(book), c.reason) << printable(c.text);
    }
    MemoryWorkbook wide;
    // No cell is put: the sheet's extent alone, one column past 16,384, has to cause the refusal.
    wide.setExtent(wide.addSheet("Ancha"), 1, 16385);
    EXPECT_EQ(refusal(wide),
              "the sheet 'Ancha' has more than 1,048,576 rows or 16,384 columns, more than an "
              ".ods file holds.");
    MemoryWorkbook twins;
    // The two names differ only in case, which counts as a duplicate; the message names the
    // second.
    twins.addSheet("Datos");
    twins.addSheet("DATOS");
    EXPECT_EQ(refusal(twins), "the sheet name 'DATOS' is not valid.");
}

}  // namespace
}  // namespace writers::testing
