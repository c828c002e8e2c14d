#include "biff_records.h"

#include <cmath>
#include <cstring>

namespace writers::biff {

namespace {

constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint16_t kBuildId = 0x0DBB;
constexpr uint16_t kBuildYear = 0x07CC;
constexpr uint32_t kLowestVersion = 0x0006;
constexpr uint16_t kUtf16Codepage = 1200;

// FONT option bits and weights.
constexpr uint16_t kFontBold = 0x0001;  // repeats what the weight says
constexpr uint16_t kFontItalic = 0x0002;
constexpr uint16_t kFontStrikeOut = 0x0008;
constexpr uint16_t kWeightNormal = 400;
constexpr uint16_t kWeightBold = 700;
constexpr uint8_t kUnderlineSingle = 0x01;

// XF bits.
constexpr uint16_t kXfLocked = 0x0001;
constexpr uint16_t kXfStyle = 0x0004;
constexpr uint16_t kXfNoParent = 0xFFF0;  // parent index 0xFFF, in bits 4..15
constexpr uint8_t kAlignBottomGeneral = 0x20;
constexpr uint32_t kSolidPattern = 1;

// WINDOW flags.
constexpr uint16_t kWindow1Scrollbars = 0x0038;
constexpr uint16_t kWindow2Normal = 0x00B6;  // grid, headers, zeros, default colours, outline
constexpr uint16_t kWindow2Selected = 0x0200;
constexpr uint16_t kWindow2Displayed = 0x0400;
constexpr uint16_t kWindow2Frozen = 0x0008;
constexpr uint16_t kWindow2FrozenNoSplit = 0x0100;

// SUPBOOK of the workbook itself: the marker that takes the place of a path.
constexpr uint16_t kSelfReference = 0x0401;

// NAME: option bits, the built-in filter database name, and its formula, one 3-D area token
// (reference class) of 11 bytes with absolute rows and columns.
constexpr uint16_t kNameHidden = 0x0001;
constexpr uint16_t kNameBuiltIn = 0x0020;
constexpr uint8_t kFilterDatabaseName = 0x0D;
constexpr uint8_t kArea3dToken = 0x3B;
constexpr uint16_t kArea3dSize = 11;

// COLINFO: the reserved field Excel writes.
constexpr uint16_t kColinfoReserved = 0x0002;

// ROW option bits.
constexpr uint32_t kRowZeroHeight = 0x0020;
constexpr uint32_t kRowUnsynced = 0x0040;    // height set, not from the fonts
constexpr uint32_t kRowGhostDirty = 0x0080;  // the row has a format of its own
constexpr uint32_t kRowAlwaysSet = 0x0100;
constexpr int kRowXfShift = 16;

// STYLE of the Normal style: built-in, XF 0, style 0, no outline level.
constexpr uint16_t kBuiltInStyle = 0x8000;
constexpr uint8_t kNormalStyleId = 0;
constexpr uint8_t kNoOutlineLevel = 0xFF;

// RK flags in bits 0..1.
constexpr uint32_t kRkTimes100 = 0x1;
constexpr uint32_t kRkInteger = 0x2;
constexpr double kRkIntegerLimit = 536870912.0;  // 2^29

void cellHeader(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf) {
    out.u16(row);
    out.u16(col);
    out.u16(xf);
}

uint16_t borderColor(BorderLine line) {
    return line == BorderLine::None ? 0 : kSystemForeground;
}

}  // namespace

bool fitsCompressed(const std::u16string& text) {
    for (char16_t c : text) {
        if (c > 0xFF) return false;
    }
    return true;
}

void appendString(RecordStream& out, const std::u16string& text, bool shortLength) {
    if (shortLength) {
        out.u8(static_cast<uint8_t>(text.size()));
    } else {
        out.u16(static_cast<uint16_t>(text.size()));
    }
    const bool compressed = fitsCompressed(text);
    out.u8(compressed ? kCompressedChars : kWideChars);
    for (char16_t c : text) {
        if (compressed) {
            out.u8(static_cast<uint8_t>(c));
        } else {
            out.u16(c);
        }
    }
}

// BOF: u16 version 0x0600, u16 substream kind, u16 build id, u16 build year,
// u32 file history flags, u32 lowest BIFF version that can read the file.
void writeBof(RecordStream& out, Substream kind) {
    out.begin(record::kBof);
    out.u16(kBiff8Version);
    out.u16(static_cast<uint16_t>(kind));
    out.u16(kBuildId);
    out.u16(kBuildYear);
    out.u32(0);
    out.u32(kLowestVersion);
    out.end();
}

// EOF: no data.
void writeEof(RecordStream& out) {
    out.begin(record::kEof);
    out.end();
}

// CODEPAGE: u16 code page (1200: text is UTF-16).
void writeCodepage(RecordStream& out) {
    out.begin(record::kCodepage);
    out.u16(kUtf16Codepage);
    out.end();
}

// WINDOW1: u16 x, u16 y, u16 width, u16 height (twips), u16 flags, u16 active sheet,
// u16 first visible tab, u16 selected tab count, u16 tab bar width ratio (per mille).
void writeWindow1(RecordStream& out, uint16_t activeSheet) {
    out.begin(record::kWindow1);
    out.u16(0);
    out.u16(0);
    out.u16(0x4000);
    out.u16(0x2000);
    out.u16(kWindow1Scrollbars);
    out.u16(activeSheet);
    out.u16(0);
    out.u16(1);
    out.u16(600);
    out.end();
}

// DATEMODE: u16 0 = dates count from 1900.
void writeDatemode(RecordStream& out) {
    out.begin(record::kDatemode);
    out.u16(0);
    out.end();
}

// FONT: u16 height (twips), u16 options (bit 0 bold, 1 italic, 3 struck out), u16 colour index, u16
// weight, u16 escapement, u8 underline, u8 family, u8 character set, u8 reserved, then the name (u8
// length, u8 flags, characters).
void writeFont(RecordStream& out, const FontRecord& font) {
    out.begin(record::kFont);
    out.u16(font.heightTwips);
    out.u16((font.bold ? kFontBold : 0) | (font.italic ? kFontItalic : 0) |
            (font.strikeOut ? kFontStrikeOut : 0));
    out.u16(font.colorIndex);
    out.u16(font.bold ? kWeightBold : kWeightNormal);
    out.u16(0);
    out.u8(font.underline ? kUnderlineSingle : 0);
    out.u8(0);
    out.u8(0);
    out.u8(0);
    appendString(out, font.name, true);
    out.end();
}

// FORMAT: u16 format index, then the code (u16 length, u8 flags, characters).
void writeFormat(RecordStream& out, uint16_t index, const std::u16string& code) {
    out.begin(record::kFormat);
    out.u16(index);
    appendString(out, code, false);
    out.end();
}

// XF: u16 font, u16 number format, u16 type (bit 0 locked, bit 2 style XF, bits 4..15 parent),
// u8 alignment, u8 rotation, u8 indent, u8 used attributes (bits 2..7),
// u32 lines (left bits 0..3, right 4..7, top 8..11, bottom 12..15) and colours (left 16..22,
// right 23..29), u32 colours (top 0..6, bottom 7..13, diagonal 14..20), diagonal line 21..24,
// fill pattern 26..31), u16 pattern colours (foreground 0..6, background 7..13).
void writeXf(RecordStream& out, const XfRecord& xf) {
    out.begin(record::kXf);
    out.u16(xf.font);
    out.u16(xf.format);
    out.u16(xf.styleXf ? kXfLocked | kXfStyle | kXfNoParent : kXfLocked);
    out.u8(kAlignBottomGeneral);
    out.u8(0);
    out.u8(0);
    out.u8(xf.usedAttributes);
    const auto line = [](BorderLine l) { return static_cast<uint32_t>(l); };
    out.u32(line(xf.left) | line(xf.right) << 4 | line(xf.top) << 8 | line(xf.bottom) << 12 |
            uint32_t{borderColor(xf.left)} << 16 | uint32_t{borderColor(xf.right)} << 23);
    const uint32_t pattern = xf.fillColor != 0 ? kSolidPattern : 0;
    out.u32(uint32_t{borderColor(xf.top)} | uint32_t{borderColor(xf.bottom)} << 7 | pattern << 26);
    const uint16_t foreground = xf.fillColor != 0 ? xf.fillColor : kSystemForeground;
    out.u16(static_cast<uint16_t>(foreground | kSystemBackground << 7));
    out.end();
}

// STYLE: u16 XF index with bit 15 set (built-in), u8 built-in style id, u8 outline level.
void writeNormalStyle(RecordStream& out) {
    out.begin(record::kStyle);
    out.u16(kBuiltInStyle | 0);
    out.u8(kNormalStyleId);
    out.u8(kNoOutlineLevel);
    out.end();
}

// PALETTE: u16 count (56), then per entry u8 red, u8 green, u8 blue, u8 reserved.
void writePalette(RecordStream& out, const std::array<uint32_t, kPaletteSize>& rgb) {
    out.begin(record::kPalette);
    out.u16(static_cast<uint16_t>(kPaletteSize));
    for (uint32_t color : rgb) {
        out.u8(static_cast<uint8_t>(color >> 16));
        out.u8(static_cast<uint8_t>(color >> 8));
        out.u8(static_cast<uint8_t>(color));
        out.u8(0);
    }
    out.end();
}

// BOUNDSHEET: u32 stream position of the sheet's BOF, u8 visibility (0 visible),
// u8 sheet type (0 worksheet), then the name (u8 length, u8 flags, characters).
void writeBoundsheet(RecordStream& out, uint32_t bofPosition, const std::u16string& name) {
    out.begin(record::kBoundsheet);
    out.u32(bofPosition);
    out.u8(0);
    out.u8(0);
    appendString(out, name, true);
    out.end();
}

// DIMENSIONS: u32 first row, u32 last row + 1, u16 first column, u16 last column + 1,
// u16 reserved (all 0 for an empty sheet).
void writeDimensions(RecordStream& out, uint32_t firstRow, uint32_t endRow, uint16_t firstCol,
                     uint16_t endCol) {
    out.begin(record::kDimensions);
    out.u32(firstRow);
    out.u32(endRow);
    out.u16(firstCol);
    out.u16(endCol);
    out.u16(0);
    out.end();
}

// WINDOW2: u16 flags (bit 3 panes frozen, bit 8 frozen without a split, bit 9 tab selected,
// bit 10 sheet displayed), u16 top row, u16 left column, u16 grid line colour index,
// u16 reserved, u16 page break preview zoom, u16 normal zoom, u32 reserved.
void writeWindow2(RecordStream& out, bool active, bool frozen, uint16_t topRow, uint16_t leftCol) {
    out.begin(record::kWindow2);
    out.u16(kWindow2Normal | (active ? kWindow2Selected | kWindow2Displayed : 0) |
            (frozen ? kWindow2Frozen | kWindow2FrozenNoSplit : 0));
    out.u16(topRow);
    out.u16(leftCol);
    out.u16(kSystemForeground);
    out.u16(0);
    out.u16(0);
    out.u16(0);
    out.u32(0);
    out.end();
}

// SUPBOOK of the workbook's own sheets: u16 sheet count, u16 0x0401.
void writeSupbookSelf(RecordStream& out, uint16_t sheetCount) {
    out.begin(record::kSupbook);
    out.u16(sheetCount);
    out.u16(kSelfReference);
    out.end();
}

// EXTERNSHEET: u16 reference count, then per reference u16 SUPBOOK index (0: the one above),
// u16 first sheet, u16 last sheet. Here one reference per sheet given.
void writeExternsheet(RecordStream& out, const std::vector<uint16_t>& sheets) {
    out.begin(record::kExternsheet);
    out.u16(static_cast<uint16_t>(sheets.size()));
    for (uint16_t sheet : sheets) {
        out.u16(0);
        out.u16(sheet);
        out.u16(sheet);
    }
    out.end();
}

// NAME of a sheet's filter database: u16 options (hidden, built-in), u8 shortcut 0, u8 name
// length 1, u16 formula size 11, u16 0, u16 sheet + 1, u8 × 4 text lengths 0, the name (u8 flags
// 0, u8 0x0D), the formula: u8 0x3B, u16 EXTERNSHEET reference, u16 first row, u16 last row,
// u16 first column, u16 last column (bits 14 and 15 clear: absolute).
void writeFilterDatabaseName(RecordStream& out, uint16_t sheet, uint16_t externSheet,
                             const CellRange& range) {
    out.begin(record::kName);
    out.u16(kNameHidden | kNameBuiltIn);
    out.u8(0);
    out.u8(1);
    out.u16(kArea3dSize);
    out.u16(0);
    out.u16(static_cast<uint16_t>(sheet + 1));
    out.zeros(4);
    out.u8(kCompressedChars);
    out.u8(kFilterDatabaseName);
    out.u8(kArea3dToken);
    out.u16(externSheet);
    out.u16(range.firstRow);
    out.u16(range.lastRow);
    out.u16(range.firstCol);
    out.u16(range.lastCol);
    out.end();
}

// COLINFO: u16 first column, u16 last column, u16 width (1/256 of the digit width, padding
// included), u16 XF index, u16 options (0: shown), u16 reserved 2.
void writeColinfo(RecordStream& out, uint16_t firstCol, uint16_t lastCol, uint16_t width,
                  uint16_t xf) {
    out.begin(record::kColinfo);
    out.u16(firstCol);
    out.u16(lastCol);
    out.u16(width);
    out.u16(xf);
    out.u16(0);
    out.u16(kColinfoReserved);
    out.end();
}

// AUTOFILTERINFO: u16 drop-down arrows, one per column of the filtered range.
void writeAutofilterinfo(RecordStream& out, uint16_t columns) {
    out.begin(record::kAutofilterinfo);
    out.u16(columns);
    out.end();
}

// ROW: u16 row, u16 first column, u16 last column + 1, u16 height in twips, u16 0, u16 0, u32
// options (bit 5 zero height, bit 6 height set, bit 7 row format, bit 8 always set, bits 16..27 the
// row format's XF, else 15).
void writeRow(RecordStream& out, const RowRecord& row) {
    out.begin(record::kRow);
    out.u16(row.row);
    out.u16(row.firstCol);
    out.u16(row.endCol);
    out.u16(row.heightTwips);
    out.u16(0);
    out.u16(0);
    const uint32_t xf = row.xf ? row.xf : kDefaultCellXf;
    uint32_t options = kRowAlwaysSet | xf << kRowXfShift;
    if (row.customHeight) options |= kRowUnsynced | (row.heightTwips == 0 ? kRowZeroHeight : 0);
    if (row.xf) options |= kRowGhostDirty;
    out.u32(options);
    out.end();
}

Pane activePane(uint16_t frozenRows, uint16_t frozenCols) {
    if (frozenRows && frozenCols) return Pane::BottomRight;
    return frozenRows ? Pane::BottomLeft : Pane::TopRight;
}

// PANE of frozen rows and columns: u16 columns left of the split, u16 rows above it, u16 first
// row of the lower pane, u16 first column of the right pane, u8 active pane, u8 0. The frozen
// rows and columns start at the window's first visible ones; the other panes follow them.
void writePane(RecordStream& out, uint16_t frozenRows, uint16_t frozenCols, uint16_t topRow,
               uint16_t leftCol) {
    out.begin(record::kPane);
    out.u16(frozenCols);
    out.u16(frozenRows);
    out.u16(static_cast<uint16_t>(topRow + frozenRows));
    out.u16(static_cast<uint16_t>(leftCol + frozenCols));
    out.u8(static_cast<uint8_t>(activePane(frozenRows, frozenCols)));
    out.u8(0);
    out.end();
}

// SELECTION of one cell in a pane: u8 pane, u16 active row, u16 active column, u16 active range
// 0, u16 range count 1, the range (u16 first row, u16 last row, u8 first column, u8 last column).
void writeSelection(RecordStream& out, Pane pane, uint16_t row, uint16_t col) {
    out.begin(record::kSelection);
    out.u8(static_cast<uint8_t>(pane));
    out.u16(row);
    out.u16(col);
    out.u16(0);
    out.u16(1);
    out.u16(row);
    out.u16(row);
    out.u8(static_cast<uint8_t>(col));
    out.u8(static_cast<uint8_t>(col));
    out.end();
}

// Cell records start with u16 row, u16 column, u16 XF index (rows and columns from 0).

// BLANK: the cell header only.
void writeBlank(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf) {
    out.begin(record::kBlank);
    cellHeader(out, row, col, xf);
    out.end();
}

// NUMBER: cell header, f64 value.
void writeNumber(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, double value) {
    out.begin(record::kNumber);
    cellHeader(out, row, col, xf);
    out.f64(value);
    out.end();
}

// RK: cell header, u32 RK value.
void writeRk(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, uint32_t rk) {
    out.begin(record::kRk);
    cellHeader(out, row, col, xf);
    out.u32(rk);
    out.end();
}

// LABELSST: cell header, u32 index into the shared string table.
void writeLabelSst(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, uint32_t sstIndex) {
    out.begin(record::kLabelSst);
    cellHeader(out, row, col, xf);
    out.u32(sstIndex);
    out.end();
}

// BOOLERR: cell header, u8 value, u8 0 (a boolean, not an error code).
void writeBoolErr(RecordStream& out, uint16_t row, uint16_t col, uint16_t xf, bool value) {
    out.begin(record::kBoolErr);
    cellHeader(out, row, col, xf);
    out.u8(value ? 1 : 0);
    out.u8(0);
    out.end();
}

// An RK value holds a 30-bit signed integer (flag bit 1) or the upper 30 bits of a double
// (whose lower 34 bits are zero); flag bit 0 says the value is to be divided by 100.
bool encodeRk(double value, uint32_t& rk) {
    if (!std::isfinite(value)) return false;
    if (value == std::floor(value) && std::fabs(value) < kRkIntegerLimit) {
        rk = static_cast<uint32_t>(static_cast<int32_t>(value) * 4) | kRkInteger;
        return true;
    }
    const double hundredfold = value * 100.0;
    if (hundredfold == std::floor(hundredfold) && std::fabs(hundredfold) < kRkIntegerLimit &&
        static_cast<double>(static_cast<int32_t>(hundredfold)) / 100.0 == value) {
        rk =
            static_cast<uint32_t>(static_cast<int32_t>(hundredfold) * 4) | kRkInteger | kRkTimes100;
        return true;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = static_cast<uint32_t>(bits >> 32);
        return true;
    }
    return false;
}

}  // namespace writers::biff
