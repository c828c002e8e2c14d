#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "record_stream.h"
#include "style_mapping.h"

// The BIFF8 records the .xls writer uses: one function per record. docs/xls-format.md
// describes each layout; the comments here give the data part byte by byte.
namespace writers::biff {

namespace record {
inline constexpr uint16_t kBof = 0x0809;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kCodepage = 0x0042;
inline constexpr uint16_t kWindow1 = 0x003D;
inline constexpr uint16_t kDatemode = 0x0022;
inline constexpr uint16_t kFont = 0x0031;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kStyle = 0x0293;
inline constexpr uint16_t kPalette = 0x0092;
inline constexpr uint16_t kBoundsheet = 0x0085;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kExtsst = 0x00FF;
inline constexpr uint16_t kDimensions = 0x0200;
inline constexpr uint16_t kWindow2 = 0x023E;
inline constexpr uint16_t kBlank = 0x0201;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kSupbook = 0x01AE;
inline constexpr uint16_t kExternsheet = 0x0017;
inline constexpr uint16_t kName = 0x0018;
inline constexpr uint16_t kColinfo = 0x007D;
inline constexpr uint16_t kAutofilterinfo = 0x009D;
inline constexpr uint16_t kRow = 0x0208;
inline constexpr uint16_t kPane = 0x0041;
inline constexpr uint16_t kSelection = 0x001D;
}  // namespace record

// Substream kinds of a BOF record.
enum class Substream : uint16_t { Globals = 0x0005, Worksheet = 0x0010 };

// Palette indices with a fixed meaning.
inline constexpr uint16_t kFirstPaletteIndex = 8;        // palette entry 1
inline constexpr uint16_t kSystemForeground = 0x40;      // automatic line / pattern colour
inline constexpr uint16_t kSystemBackground = 0x41;      // automatic pattern background
inline constexpr uint16_t kAutomaticFontColor = 0x7FFF;  // window text colour
inline constexpr size_t kPaletteSize = 56;

// The number of XF records the format allows.
inline constexpr size_t kMaxXfCount = 4050;
// The first 16 XF records: 15 built-in style XFs and the default cell XF.
inline constexpr uint16_t kDefaultCellXf = 15;

// Character flags of a string: bit 0 set when characters are 16-bit.
inline constexpr uint8_t kCompressedChars = 0x00;
inline constexpr uint8_t kWideChars = 0x01;

struct FontRecord {
    uint16_t heightTwips = 200;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint16_t colorIndex = kAutomaticFontColor;
    std::u16string name = u"Arial";
};

struct XfRecord {
    uint16_t font = 0;  // FONT record index (index 4 does not exist)
    uint16_t format = kGeneralFormat;
    bool styleXf = false;        // a style XF (else a cell XF with the Normal style as parent)
    uint8_t usedAttributes = 0;  // bits 2..7 of byte 9
    BorderLine left = BorderLine::None;
    BorderLine right = BorderLine::None;
    BorderLine top = BorderLine::None;
    BorderLine bottom = BorderLine::None;
    uint16_t fillColor = 0;  // palette index of a solid fill; 0 for none
};

// The panes of a window, as PANE and SELECTION number them.
enum class Pane : uint8_t { BottomRight = 0, TopRight = 1, BottomLeft = 2, TopLeft = 3 };

// A range of cells, rows and columns from 0.
struct CellRange {
    uint16_t firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
};

struct RowRecord {
    uint16_t row = 0;                   // from 0
    uint16_t firstCol = 0, endCol = 0;  // the cells' columns, last + 1 (0, 0 without cells)
    bool customHeight = false;          // else the height follows the fonts
    uint16_t heightTwips = 255;         // 12.75 points, the row of the default font
    uint16_t xf = 0;                    // the row's format; 0: none
};

// Writes a string in the form [u16 or u8 length][u8 flags][chars], with 8-bit characters when
// every character is below U+0100.
void appendString(RecordStream& out, const std::u16string& text, bool shortLength);
bool fitsCompressed(const std::u16string& text);

void writeBof(RecordStream& out, Substream kind);
void writeEof(RecordStream& out);
void writeCodepage(RecordStream& out);
void writeWindow1(RecordStream& out, uint16_t activeSheet);
void writeDatemode(RecordStream& out);
void writeFont(RecordStream& out, const FontRecord& font);
void writeFormat(RecordStream& out, uint16_t index, const std::u16string& code);
void writeXf(RecordStream& out, const XfRecord& xf);
void writeNormalStyle(RecordStream& out);
void writePalette(RecordStream& out, const std::array<uint32_t, kPaletteSize>& rgb);
void writeBoundsheet(RecordStream& out, uint32_t bofPosition, const std::u16string& name);
void writeDimensions(RecordStream& out, uint32_t firstRow, uint32_t endRow, uint16_t firstCol,
                     uint16_t endCol);
// The window's first visible row and column (from 0): of the top-left pane when frozen.
void writeWindow2(RecordStream& out, bool active, bool frozen = false, uint16_t topRow = 0,
                  uint16_t leftCol = 0);
void writeSupbookSelf(RecordStream& out, uint16_t sheetCount);
void writeExternsheet(RecordStream& out, const std::vector<uint16_t>& sheets);
void writeFilterDatabaseName(RecordStream& out, uint16_t sheet, uint16_t externSheet,
                             const CellRange& range);
void writeColinfo(RecordStream& out, uint16_t firstCol, uint16_t lastCol, uint16_t width,
                  uint16_t xf);
void writeAutofilterinfo(RecordStream& out, uint16_t columns);
void writeRow(RecordStream& out, const RowRecord& row);
// Rows and columns frozen from the window's first visible row and column (from 0).
void writePane(RecordStream& out, uint16_t frozenRows, uint16_t frozenCols, uint16_t topRow = 0,
               uint16_t leftCol = 0);
void writeSelection(RecordStream& out, Pane pane, uint16_t row, uint16_t col);
// The pane that holds the cursor when rows and columns are frozen.
Pane activePane(uint16_t frozenRows, uint16_t frozenCols);
void writeBlank(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf);
void writeNumber(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, double value);
void writeRk(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, uint32_t rk);
void writeLabelSst(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, uint32_t sstIndex);
void writeBoolErr(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, bool value);

// The RK form of a number when it represents the value exactly.
bool encodeRk(double value, uint32_t& rk);

}  // namespace writers::biff
