// Checks of the .xls record stream itself, read back through libgsf's compound file reader.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <set>

#include "biff_records.h"
#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

// One BIFF record: a two-byte id, a two-byte data length, then the data. size is what the header
// says; data comes from substr, so it is shorter than size when the stream ends early.
struct Record {
    uint16_t id;
    uint16_t size;
    std::string data;
};

// Stays at size 0 with no records when a step of opening the file fails, so a test has to check
// for records before it takes the first or last one.
struct WorkbookStream {
    // Length of the whole stream, including bytes after the last EOF, so it can exceed the sum of
    // the records.
    size_t size = 0;
    std::vector<Record> records;  // up to the EOF of the last substream
    size_t count(uint16_t id) const {
        return std::count_if(records.begin(), records.end(),
                             [&](const Record& r) { return r.id == id; });
    }
};

WorkbookStream readWorkbookStream(const std::string& path) {
    gsf_init();
    WorkbookStream stream;
    GsfInput* file = gsf_input_stdio_new(path.c_str(), nullptr);
    if (!file) return stream;
    GsfInfile* ole = gsf_infile_msole_new(file, nullptr);
    g_object_unref(file);
    if (!ole) return stream;
    GsfInput* workbook = gsf_infile_child_by_name(ole, "Workbook");
    g_object_unref(ole);
    if (!workbook) return stream;
    stream.size = static_cast<size_t>(gsf_input_size(workbook));
    std::string bytes(stream.size, '\0');
    gsf_input_read(workbook, bytes.size(), reinterpret_cast<guint8*>(bytes.data()));
    g_object_unref(workbook);
    // Open substreams: a BOF adds one and an EOF takes one off, so zero means an outermost
    // substream has just closed.
    int depth = 0;
    for (size_t pos = 0; pos + 4 <= bytes.size();) {
        const auto u16 = [&](size_t at) {
            // BIFF numbers are little-endian: bytes 34 12 give 0x1234. Without the uint8_t casts a
            // signed char such as 0xFF would spread its sign over the high bits.
            return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
        };
        Record record{u16(pos), u16(pos + 2), bytes.substr(pos + 4, u16(pos + 2))};
        // The length leaves out the four header bytes: a record at 0 with 16 bytes of data puts
        // the next one at 20.
        pos += 4 + record.size;
        if (record.id == biff::record::kBof) ++depth;
        stream.records.push_back(record);
        // The globals' EOF also brings the depth to zero, but with one BOF seen so far, so reading
        // goes on to the sheets. After a sheet's EOF it stops unless another BOF follows; bytes
        // beyond that point would otherwise be taken for records, and the last record would no
        // longer be the EOF.
        if (record.id == biff::record::kEof && --depth == 0 &&
            stream.count(biff::record::kBof) > 1 && pos < bytes.size() &&
            u16(pos) != biff::record::kBof) {
            break;
        }
    }
    return stream;
}

// Undoes the RK packing: bit 1 marks an integer, bit 0 a value stored times 100, and the other 30
// bits hold the number. 12.34 is stored as 1234 * 4 + 3 = 4939, and 4939 >> 2 = 1234, divided by
// 100, gives it back.
double decodeRk(uint32_t rk) {
    double value = 0;
    if (rk & 2) {
        // The shift is done on a signed value so that negative integers keep their sign:
        // 0xFFFFFFFE gives -1.
        value = static_cast<int32_t>(rk) >> 2;
    } else {
        // The 30 bits are the top of a double whose lower 34 bits are zero; 1.0, for example, is
        // 0x3FF00000 here.
        const uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

// The integers sit at the edges of a signed 30-bit number: 536870911 is 2^29 - 1, the largest that
// fits. 0.1 passes as 10 / 100, while 1234567.891 is still not whole after multiplying by 100.
TEST(RkValues, OnlyExactValuesTakeTheShortForm) {
    const struct {
        double value;
        bool rk;
    } cases[] = {
        {0, true},          {1, true},
        {-1, true},         {536870911, true},
        {-536870912, true}, {536870912, true},  // a double whose lower bits are zero
        {0.5, true},        {12.34, true},
        {-0.01, true},      {1.0 / 3, false},
        {0.1, true},        {1234567.891, false},
        {1e300, false},     {123456789.5, false},
        {NAN, false},       {INFINITY, false},
    };
    for (const auto& c : cases) {
        uint32_t rk = 0;
        EXPECT_EQ(biff::encodeRk(c.value, rk), c.rk) << c.value;
        if (c.rk) {
            // Compared with exact equality, since a short form that is merely close would change
            // the stored value.
            EXPECT_EQ(decodeRk(rk), c.value) << c.value;
        }
    }
}

class XlsRecords : public ::testing::Test {
  protected:
    // Writes to the same file name each time, so a second save in a test replaces the first, and a
    // test may read libro.xls afterwards to see the last book saved.
    WorkbookStream save(const MemoryWorkbook& book) {
        const std::string path = QDir(dir_.path()).filePath("libro.xls").toStdString();
        saveWorkbookFile(book, path);
        return readWorkbookStream(path);
    }
    QTemporaryDir dir_;
};

TEST_F(XlsRecords, SmallWorkbookHasTheBuiltInFormatsAndAFullSizeStream) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    book.number(s, 1, 1, 42);
    book.number(s, 1, 2, 1.0 / 3);
    book.text(s, 1, 3, "a");
    book.text(s, 1, 6, "");  // an empty text is an empty cell
    book.boolean(s, 1, 4, true);
    CellStyle grey;
    grey.fillColorIndex = 15;
    book.put(s, 1, 5, CellKind::Empty, book.addStyle(grey));
    const WorkbookStream stream = save(book);
    // A compound file keeps streams shorter than 4096 bytes in its mini stream, so this small
    // workbook has to be filled up to that size to count as an ordinary stream.
    EXPECT_GE(stream.size, 4096u);
    ASSERT_FALSE(stream.records.empty());
    EXPECT_EQ(stream.records.front().id, biff::record::kBof);
    EXPECT_EQ(stream.records.back().id, biff::record::kEof);
    EXPECT_EQ(stream.count(biff::record::kFont), 4u);  // the default font as fonts 0..3
    EXPECT_EQ(stream.count(biff::record::kXf), 17u);   // 15 style XFs, default cell, one style
    // Fill 15 is an entry of the default palette, so it needs no PALETTE record.
    EXPECT_EQ(stream.count(biff::record::kPalette), 0u);
    EXPECT_EQ(stream.count(biff::record::kRk), 1u);
    EXPECT_EQ(stream.count(biff::record::kNumber), 1u);
    EXPECT_EQ(stream.count(biff::record::kLabelSst), 1u);
    EXPECT_EQ(stream.count(biff::record::kBoolErr), 1u);
    // The empty text in column 6 and the grey cell without a value in column 5.
    EXPECT_EQ(stream.count(biff::record::kBlank), 2u);
}

TEST_F(XlsRecords, FontColoursOutsideTheDefaultPaletteAddAPalette) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    CellStyle red;
    // Colours hold red in the lowest byte, so 255 is pure red, which the default palette already
    // has.
    red.font.color = 255;
    book.text(s, 1, 1, "rojo", book.addStyle(red));
    EXPECT_EQ(save(book).count(biff::record::kPalette), 0u);

    CellStyle custom;
    custom.font.color = 0x00123456;
    custom.fillColorIndex = 56;  // the last entry is in use: the new colour must go elsewhere
    const uint32_t index = book.addStyle(custom);
    book.text(s, 2, 1, "propio", index);
    EXPECT_EQ(save(book).count(biff::record::kPalette), 1u);
    // Reads the second save, which still holds the red cell; the custom one is therefore cells[1].
    const QJsonObject read = readWithPython(QDir(dir_.path()).filePath("libro.xls").toStdString());
    const QJsonObject cell = read["sheets"][0]["cells"][1].toObject();
    // 0x00123456 has blue 12, green 34 and red 56, which is 563412 in RGB order.
    EXPECT_EQ(cell["color"].toString(), "563412");
    // The fill keeps the default colour of entry 56, which shows that the new font colour did not
    // overwrite it.
    EXPECT_EQ(cell["fill"].toString(), "333333");
    // BIFF skips font index 4: after the default fonts 0 to 3, the next font in the stream is
    // number 5.
    EXPECT_NE(cell["fontIndex"].toInt(), 4);
    EXPECT_GE(cell["fontIndex"].toInt(), 5);
}

TEST_F(XlsRecords, LongStringsContinueWithinTheRecordLimit) {
    MemoryWorkbook book;
    const int s = book.addSheet("Hoja1");
    book.text(s, 1, 1, std::string(20000, 'a'));
    // The euro sign does not fit in one byte, so this text takes two bytes a character: 20000 + 2
    // * 30001 = 80002 bytes in all. At 8224 bytes a record that is ten records, the SST and nine
    // CONTINUEs.
    book.text(s, 2, 1, std::string(30000, 'b') + "€");
    const WorkbookStream stream = save(book);
    EXPECT_EQ(stream.count(biff::record::kSst), 1u);
    // Over 80,000 bytes of characters: at least nine records after the SST.
    EXPECT_GE(stream.count(biff::record::kContinue), 9u);
    for (const Record& record : stream.records) {
        EXPECT_LE(record.size, biff::kMaxRecordData) << std::hex << record.id;
        // This holds because the splits fall inside the two long texts; a record that began with a
        // new string would start with its length instead.
        if (record.id == biff::record::kContinue) {
            // A continued string starts each CONTINUE record with its character flags.
            EXPECT_TRUE(record.data[0] == 0 || record.data[0] == 1);
        }
    }
}

// The ids of a stream's records, each run of cell records as one kCells entry.
constexpr uint16_t kCells = 0xFFFF;
std::vector<uint16_t> recordIds(const WorkbookStream& stream) {
    static const std::set<uint16_t> cells = {biff::record::kRk, biff::record::kNumber,
                                             biff::record::kLabelSst, biff::record::kBlank,
                                             biff::record::kBoolErr};
    std::vector<uint16_t> ids;
    for (const Record& r : stream.records) {
        const uint16_t id = cells.count(r.id) ? kCells : r.id;
        // A cell record right after another is dropped, so ROW, RK, RK, NUMBER, ROW becomes ROW,
        // kCells, ROW.
        if (id == kCells && !ids.empty() && ids.back() == kCells) continue;
        ids.push_back(id);
    }
    return ids;
}

// The layout records go where the format puts them: the filter's name after the sheets'
// BOUNDSHEET records, the columns and the filter before DIMENSIONS, each ROW before the cells
// of its block of 32 rows, the pane after WINDOW2; no FILTERMODE, as nothing is filtered.
TEST_F(XlsRecords, LayoutRecordsComeInTheFormatsOrder) {
    namespace r = biff::record;
    MemoryWorkbook book;
    book.addSheet("Hoja1");
    const int s = book.addSheet("Datos");
    // Forty rows fill the first block, rows 1 to 32, and reach into the second, which starts at
    // row 33.
    for (uint32_t row = 1; row <= 40; ++row) book.number(s, row, 2, row);
    SheetLayout layout;
    layout.columns = {{1, 1, 10, true}, {2, 3, 20, true}};
    // Row 60 has a height but no cells, so its ROW record has to come from the layout alone.
    layout.rows = {{1, 25, true}, {33, 30, true}, {60, 12, true}};
    layout.frozenRows = 1;
    layout.autoFilter = CellArea{1, 2, 40, 3};
    book.setLayout(s, layout);
    const WorkbookStream stream = save(book);
    const std::vector<uint16_t> ids = recordIds(stream);
    // The search starts past the globals' own BOF, so it finds the first sheet's.
    const auto sheetStart = std::find(ids.begin() + 1, ids.end(), r::kBof);
    const std::vector<uint16_t> globals(ids.begin(), sheetStart);
    const auto boundsheets = std::find(globals.begin(), globals.end(), r::kBoundsheet);
    ASSERT_NE(boundsheets, globals.end());
    EXPECT_EQ(std::vector<uint16_t>(boundsheets, boundsheets + 6),
              (std::vector<uint16_t>{r::kBoundsheet, r::kBoundsheet, r::kSupbook, r::kExternsheet,
                                     r::kName, r::kSst}));
    const auto second = std::find(sheetStart + 1, ids.end(), r::kBof);
    // The whole list is compared, so an extra record of any kind fails too. Forty rows hold cells,
    // yet only the three with a set height have a ROW record.
    EXPECT_EQ(
        std::vector<uint16_t>(second, ids.end()),
        (std::vector<uint16_t>{r::kBof, r::kColinfo, r::kColinfo, r::kAutofilterinfo,
                               r::kDimensions, r::kRow, kCells, r::kRow, r::kRow, kCells,
                               r::kWindow2, r::kPane, r::kSelection, r::kSelection, r::kEof}));
    // Rows 33 and 60 share the second block, which row 33's cells open.
    std::vector<std::string> rows;
    for (const Record& record : stream.records) {
        if (record.id == r::kRow) rows.push_back(record.data.substr(0, 8));
    }
    const auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // The fields are the row from 0, the first column from 0, the column after the last, and the
    // height in twentieths of a point: 25 * 20 = 500. Row 60 has no cells, hence the two zeros.
    EXPECT_EQ(rows, (std::vector<std::string>{u16(0) + u16(1) + u16(2) + u16(500),
                                              u16(32) + u16(1) + u16(2) + u16(600),
                                              u16(59) + u16(0) + u16(0) + u16(240)}));
    // The first sheet has none of it, the globals no name without a filter.
    EXPECT_EQ(std::vector<uint16_t>(sheetStart, second),
              (std::vector<uint16_t>{r::kBof, r::kDimensions, r::kWindow2, r::kEof}));
    book.setLayout(s, {});
    EXPECT_EQ(save(book).count(r::kName), 0u);
}

}  // namespace
}  // namespace writers::testing
