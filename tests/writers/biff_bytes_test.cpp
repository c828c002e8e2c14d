// The exact bytes of each BIFF8 record builder, written into an in-memory record stream and
// compared with the layouts of docs/xls-format.md (ids and sizes little-endian, as in the file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "biff_records.h"
#include "record_stream.h"
#include "shared_strings.h"

namespace writers::biff {
namespace {

// Bytes from hexadecimal pairs; spaces and '|' only separate fields for the reader.
std::string hex(std::string_view text) {
    // Digits pair up across separators, and an odd last digit would be dropped without an error,
    // so each field needs an even number of them.
    std::string bytes;
    std::string pair;
    for (char c : text) {
        // The cast keeps a negative char out of isxdigit, for which it is undefined.
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        pair += c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

std::string times(int count, std::string_view bytes) {
    std::string out;
    for (int i = 0; i < count; ++i) out += bytes;
    return out;
}

std::string byteAt(const std::string& bytes, size_t at) {
    // Lets a string that is only the beginning of the other be reported, as it has no byte at the
    // offset where they part.
    if (at >= bytes.size()) return "the end";
    char text[8];
    // Through uint8_t first: a signed char 0xFF would otherwise widen to 0xFFFFFFFF and not fit
    // the text.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(uint8_t(bytes[at])));
    return text;
}

// Empty when the bytes are equal, else the offset of the first byte that differs.
std::string firstDifference(const std::string& got, const std::string& want) {
    // The overload with both ends stops at the shorter string, so the lengths may differ.
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    // Both iterators must be at their ends: if only one is, the other string has extra bytes.
    if (g == got.end() && w == want.end()) return {};
    const auto at = static_cast<size_t>(g - got.begin());
    return "first difference at byte " + std::to_string(at) + ": got " + byteAt(got, at) +
           ", expected " + byteAt(want, at) + " (" + std::to_string(got.size()) +
           " bytes, expected " + std::to_string(want.size()) + ")";
}

std::string written(const std::function<void(RecordStream&)>& write) {
    std::string bytes;
    // The stream hands over its output in blocks, which are copied here in the order they come.
    RecordStream out([&](std::string_view block) { bytes.append(block); });
    write(out);
    // What the stream still holds must come out before the bytes are returned, or the end of the
    // record could be missing.
    out.flush();
    return bytes;
}

// One call of a builder and the whole output expected from it, record headers included; the name
// is printed when they differ.
struct BytesCase {
    const char* what;
    std::function<void(RecordStream&)> write;
    std::string want;
};

uint32_t rk(double value) {
    uint32_t encoded = 0;
    EXPECT_TRUE(encodeRk(value, encoded)) << value;
    return encoded;
}

std::vector<BytesCase> recordCases() {
    FontRecord styled;
    // 360 twips are 18 points, 0x0168, written 68 01.
    styled.heightTwips = 360;
    // Bold, italic and strike-out share the flags 0x000B; underline has a byte of its own, and
    // bold also sets the weight 0x02BC, 700.
    styled.bold = styled.italic = styled.underline = styled.strikeOut = true;
    styled.colorIndex = 10;
    // One character gives the length 01, the flag 01 for 16-bit text and the bytes A9 03, so the
    // record has 14 + 2 + 2 = 18 bytes, 0x12.
    styled.name = u"\u03A9";  // 16-bit characters
    XfRecord styleXf;
    // Turns the word after the font and format from 0x0001, as in the cell below, into 0xFFF5: the
    // style bit is set and the parent is 0xFFF, none.
    styleXf.styleXf = true;
    styleXf.usedAttributes = 0xF4;
    XfRecord cellXf;
    cellXf.font = 5;
    cellXf.format = 14;
    cellXf.usedAttributes = 0xFC;
    // The four line styles take four bits each from the lowest up, left 1, right 2, top 3 and
    // bottom 6, which makes 0x6321, written 21 63.
    cellXf.left = BorderLine::Thin;
    cellXf.right = BorderLine::Medium;
    cellXf.top = BorderLine::Dashed;
    cellXf.bottom = BorderLine::Double;
    // Sets the solid pattern, the 04 that ends the second border field, and puts 10 in the low
    // seven bits of the last word: 0x208A instead of the 0x20C0 of an XF without a fill.
    cellXf.fillColor = 10;
    // The cases run after this function has returned, so the lambdas that use the records above
    // capture them by copy. In each expected text the id and the size come before the first bar:
    // BOUNDSHEET has 4 + 2 + 2 + 5 = 13 bytes, 0x0D.
    return {
        {"BOF of the globals", [](RecordStream& o) { writeBof(o, Substream::Globals); },
         hex("0908 1000 | 0006 0500 BB0D CC07 00000000 06000000")},
        {"BOF of a worksheet", [](RecordStream& o) { writeBof(o, Substream::Worksheet); },
         hex("0908 1000 | 0006 1000 BB0D CC07 00000000 06000000")},
        {"FONT, the default", [](RecordStream& o) { writeFont(o, FontRecord{}); },
         hex("3100 1500 | C800 0000 FF7F 9001 0000 00 00 00 00 | 05 00 417269616C")},
        {"FONT, every option and a 16-bit name", [=](RecordStream& o) { writeFont(o, styled); },
         hex("3100 1200 | 6801 0B00 0A00 BC02 0000 01 00 00 00 | 01 01 A903")},
        {"XF of a style", [=](RecordStream& o) { writeXf(o, styleXf); },
         hex("E000 1400 | 0000 0000 F5FF 20 00 00 F4 00000000 00000000 C020")},
        {"XF of a cell with borders, a fill and the date format",
         [=](RecordStream& o) { writeXf(o, cellXf); },
         hex("E000 1400 | 0500 0E00 0100 20 00 00 FC 21634020 40200004 8A20")},
        {"LABELSST", [](RecordStream& o) { writeLabelSst(o, 9, 2, 16, 0x12345); },
         hex("FD00 0A00 | 0900 0200 1000 45230100")},
        {"RK of an integer", [](RecordStream& o) { writeRk(o, 0, 0, kDefaultCellXf, rk(42)); },
         hex("7E02 0A00 | 0000 0000 0F00 AA000000")},
        {"RK of a negative hundredth",
         [](RecordStream& o) { writeRk(o, 1, 255, kDefaultCellXf, rk(-1.5)); },
         hex("7E02 0A00 | 0100 FF00 0F00 ABFDFFFF")},
        {"RK of a double's upper bits",
         [](RecordStream& o) { writeRk(o, 65535, 3, 17, rk(536870912.0)); },
         hex("7E02 0A00 | FFFF 0300 1100 0000C041")},
        {"NUMBER", [](RecordStream& o) { writeNumber(o, 2, 1, 16, 1.0 / 3); },
         hex("0302 0E00 | 0200 0100 1000 555555555555D53F")},
        {"BOOLERR true", [](RecordStream& o) { writeBoolErr(o, 3, 1, kDefaultCellXf, true); },
         hex("0502 0800 | 0300 0100 0F00 01 00")},
        {"BOOLERR false", [](RecordStream& o) { writeBoolErr(o, 3, 1, kDefaultCellXf, false); },
         hex("0502 0800 | 0300 0100 0F00 00 00")},
        {"BLANK", [](RecordStream& o) { writeBlank(o, 4, 5, 18); },
         hex("0102 0600 | 0400 0500 1200")},
        {"BOUNDSHEET", [](RecordStream& o) { writeBoundsheet(o, 0x12345678, u"Hoja1"); },
         hex("8500 0D00 | 78563412 00 00 | 05 00 486F6A6131")},
    };
}

std::vector<BytesCase> layoutCases() {
    RowRecord tall;
    tall.row = 2;
    tall.endCol = 4;
    tall.customHeight = true;
    // 600 twips are 0x0258, and the set height adds 0x40 to the flags 0x0100 that each row here
    // has.
    tall.heightTwips = 600;
    RowRecord formatted;
    formatted.row = 7;
    // A format of its own adds 0x80 to the flags; with no height set, the default 0x00FF is
    // written.
    formatted.xf = 17;
    RowRecord zero;
    zero.row = 65535;
    zero.firstCol = 3;
    // The end column is one past the last, so 256 covers the last column of a sheet and is written
    // 00 01.
    zero.endCol = 256;
    zero.customHeight = true;
    // A set height of zero also hides the row: the flags are 0x0100 + 0x40 + 0x20 = 0x0160.
    zero.heightTwips = 0;
    // Rows and columns count from 0, so D500 is row 499 and column 3. WINDOW2 stores those as they
    // are, but PANE adds the frozen part to reach the first cell of the scrolled pane: 499 + 3 =
    // 502, written F6 01, and 3 + 1 = 4.
    return {
        {"SUPBOOK of the workbook itself", [](RecordStream& o) { writeSupbookSelf(o, 3); },
         hex("AE01 0400 | 0300 0104")},
        {"EXTERNSHEET, one reference per sheet",
         [](RecordStream& o) {
             // Each reference names the book 0 and the same sheet as first and last, so the size
             // is 2 + 2 * 6 = 14 bytes.
             writeExternsheet(o, {1, 2});
         },
         hex("1700 0E00 | 0200 | 0000 0100 0100 | 0000 0200 0200")},
        {"NAME of the filter database",
         [](RecordStream& o) {
             // The area is first row, last row, first column, last column. The sheet 1 is written
             // from 1, as 02 00, while the reference 0 after the 3B stays as given.
             writeFilterDatabaseName(o, 1, 0, {2, 4, 0, 3});
         },
         hex("1800 1B00 | 2100 00 01 0B00 0000 0200 00000000 | 00 0D | 3B 0000 0200 0400 0000 "
             "0300")},
        {"NAME of a filter on the last rows and columns",
         [](RecordStream& o) {
             writeFilterDatabaseName(o, 0, 2, {0, 65535, 250, 255});
         },
         hex("1800 1B00 | 2100 00 01 0B00 0000 0100 00000000 | 00 0D | 3B 0200 0000 FFFF FA00 "
             "FF00")},
        {"COLINFO", [](RecordStream& o) { writeColinfo(o, 1, 3, 0x1EB6, kDefaultCellXf); },
         hex("7D00 0C00 | 0100 0300 B61E 0F00 0000 0200")},
        {"AUTOFILTERINFO", [](RecordStream& o) { writeAutofilterinfo(o, 4); },
         hex("9D00 0200 | 0400")},
        {"ROW of a set height", [=](RecordStream& o) { writeRow(o, tall); },
         hex("0802 1000 | 0200 0000 0400 5802 0000 0000 | 4001 0F00")},
        {"ROW with a format and the fonts' height",
         [=](RecordStream& o) { writeRow(o, formatted); },
         hex("0802 1000 | 0700 0000 0000 FF00 0000 0000 | 8001 1100")},
        {"ROW of zero height", [=](RecordStream& o) { writeRow(o, zero); },
         hex("0802 1000 | FFFF 0300 0001 0000 0000 0000 | 6001 0F00")},
        {"WINDOW2 of a frozen sheet", [](RecordStream& o) { writeWindow2(o, false, true); },
         hex("3E02 1200 | BE01 0000 0000 4000 0000 0000 0000 00000000")},
        {"WINDOW2 of the active sheet", [](RecordStream& o) { writeWindow2(o, true); },
         hex("3E02 1200 | B606 0000 0000 4000 0000 0000 0000 00000000")},
        {"PANE of frozen rows", [](RecordStream& o) { writePane(o, 1, 0); },
         hex("4100 0A00 | 0000 0100 0100 0000 02 00")},
        {"PANE of frozen columns", [](RecordStream& o) { writePane(o, 0, 2); },
         hex("4100 0A00 | 0200 0000 0000 0200 01 00")},
        {"PANE of frozen rows and columns", [](RecordStream& o) { writePane(o, 3, 1); },
         hex("4100 0A00 | 0100 0300 0300 0100 00 00")},
        {"WINDOW2 of a frozen sheet scrolled to D500",
         [](RecordStream& o) { writeWindow2(o, false, true, 499, 3); },
         hex("3E02 1200 | BE01 F301 0300 4000 0000 0000 0000 00000000")},
        {"PANE of frozen rows and columns scrolled to D500",
         [](RecordStream& o) { writePane(o, 3, 1, 499, 3); },
         hex("4100 0A00 | 0100 0300 F601 0400 00 00")},
        {"SELECTION", [](RecordStream& o) { writeSelection(o, Pane::BottomLeft, 1, 0); },
         hex("1D00 0F00 | 02 0100 0000 0000 0100 | 0100 0100 00 00")},
    };
}

TEST(BiffRecordBytes, EachRecordBuilderWritesItsLayout) {
    std::vector<BytesCase> cases = recordCases();
    // The list is a temporary used nowhere else, so its cases can be moved.
    for (BytesCase& c : layoutCases()) cases.push_back(std::move(c));
    for (const BytesCase& c : cases) {
        // Comparing with an empty text makes a failure print the offset and both bytes, and the
        // remaining cases still run.
        EXPECT_EQ(firstDifference(written(c.write), c.want), "") << c.what;
    }
}

// The shared string table of the given strings, each used once (the first twice).
std::function<void(RecordStream&)> sst(std::vector<std::string> strings) {
    // Keeps its own copy of the strings and builds a new table on each call. The list must not be
    // empty, because front() is read.
    return [strings](RecordStream& o) {
        SharedStrings table;
        // The extra use sets the two counts apart: nine different strings give a total of 10 and 9
        // unique ones.
        table.add(strings.front());
        for (const std::string& s : strings) table.add(s);
        table.write(o);
    };
}

std::vector<BytesCase> sstCases() {
    const std::string omega = "\xCE\xA9";             // U+03A9, 16-bit
    // Becomes the units D83D and DE00. After 4,105 omegas the record holds 8 + 3 + 8,210 = 8,221
    // bytes; of the 3 left before the limit of 8,224 one unit would fit but not the pair, so both
    // go to the CONTINUE record.
    const std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    // Eight strings to a bucket. The first string starts after the 4-byte header and the two
    // 4-byte counts, at 12, both in the stream and in its record, as the SST comes first.
    const std::string oneBucket = "FF00 0A00 | 0800 0C000000 0C00 0000";  // EXTSST
    return {
        // 8 + 5 + 3 bytes before the long string's characters: 8,208 of them fill the SST, the
        // other 92 follow a flags byte in the CONTINUE record.
        {"8-bit characters split at the record limit", sst({"ab", times(8300, "x")}),
         hex("FC00 2020 | 03000000 02000000 | 0200 00 6162 | 6C20 00") + times(8208, "x") +
             hex("3C00 5D00 | 00") + times(92, "x") + hex(oneBucket)},
        // 8 + 3 bytes before the characters: 4,106 of them fill 8,212 bytes and the last byte
        // stays unused rather than hold half a character.
        {"16-bit characters are never split", sst({times(4110, omega)}),
         hex("FC00 1F20 | 02000000 01000000 | 0E10 01") + times(4106, hex("A903")) +
             hex("3C00 0900 | 01") + times(4, hex("A903")) + hex(oneBucket)},
        {"a surrogate pair stays in one record", sst({times(4105, omega) + grinning + omega}),
         hex("FC00 1D20 | 02000000 01000000 | 0C10 01") + times(4105, hex("A903")) +
             hex("3C00 0700 | 01 3DD8 00DE A903") + hex(oneBucket)},
        // The first string leaves 3 bytes: room for the ninth string's length and flags but not
        // its first character, so it starts the CONTINUE record, which is where the second
        // EXTSST bucket points (stream position 8,229, 4 bytes into its record).
        {"a string that cannot start in the record starts the next one",
         sst({times(8182, "y"), "1", "2", "3", "4", "5", "6", "7", "cd"}),
         hex("FC00 1D20 | 0A000000 09000000 | F61F 00") + times(8182, "y") +
             hex("0100 00 31 0100 00 32 0100 00 33 0100 00 34 0100 00 35 0100 00 36 0100 00 37") +
             hex("3C00 0500 | 0200 00 6364") +
             hex("FF00 1200 | 0800 0C000000 0C00 0000 25200000 0400 0000")},
    };
}

TEST(BiffRecordBytes, SharedStringsContinueAtTheRecordLimit) {
    for (const BytesCase& c : sstCases()) {
        // The expected bytes run from the SST through its CONTINUE to the EXTSST, so a wrong split
        // also shows in the sizes and positions.
        EXPECT_EQ(firstDifference(written(c.write), c.want), "") << c.what;
    }
}

}  // namespace
}  // namespace writers::biff
