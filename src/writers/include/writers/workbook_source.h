#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "surface/colors.h"

namespace writers {

// Border line styles and weights as the classic spreadsheet constants.
enum class LineStyle : uint8_t { None = 0, Continuous = 1, Dash = 2, Dot = 3, Double = 4 };
enum class BorderWeight : uint8_t { Hairline = 1, Thin = 2, Medium = 3, Thick = 4 };
enum class Edge : uint8_t { Left = 0, Top = 1, Bottom = 2, Right = 3 };

struct FontStyle {
    std::string name = "Arial";
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint32_t color = 0;  // 0x00BBGGRR
    bool operator==(const FontStyle&) const = default;
};

struct BorderStyle {
    LineStyle lineStyle = LineStyle::None;
    BorderWeight weight = BorderWeight::Thin;
    bool operator==(const BorderStyle&) const = default;
};

// Everything that formats one cell. Styles are interned per workbook: cells refer to them by
// index, and index 0 is the default style (Arial 10, no fill, no borders, general format).
struct CellStyle {
    FontStyle font;
    int fillColorIndex = 0;   // 0: no fill; 1..56: an entry of the default palette
    BorderStyle borders[4];   // by Edge
    bool dateFormat = false;  // shown as a date
    // A number format code ("dd/mm/yyyy hh:mm:ss"); empty for the general format, or for the
    // built-in date one when dateFormat is set. It wins over dateFormat.
    std::string numberFormat;
    bool operator==(const CellStyle&) const = default;
};

// The default palette, which ColorIndex values and fills name.
using surface::kDefaultPaletteRgb;
using surface::paletteColor;

enum class CellKind : uint8_t { Empty, Number, Text, Boolean, Date };

// One stored cell as a writer sees it. The text view stays valid until the next cell is visited.
struct CellView {
    uint32_t row = 0;  // 1-based
    uint32_t col = 0;  // 1-based
    CellKind kind = CellKind::Empty;
    double number = 0;  // Number, and Date as a serial (days since 1899-12-30)
    bool boolean = false;
    std::string_view text;  // Text, UTF-8
    uint32_t style = 0;     // index into the workbook's styles
};

// A rectangle of cells, 1-based and inclusive.
struct CellArea {
    uint32_t firstRow = 1;
    uint32_t firstCol = 1;
    uint32_t lastRow = 1;
    uint32_t lastCol = 1;
    bool operator==(const CellArea&) const = default;
};

// A run of adjacent columns that share a width and a format.
struct ColumnLayout {
    uint32_t first = 1;  // 1-based, inclusive
    uint32_t last = 1;
    double width = 8.43;    // characters of the default font's digit "0", as ColumnWidth
    bool widthSet = false;  // false: the default width
    uint32_t style = 0;     // the column's format: an index into the styles, 0 for none
    bool operator==(const ColumnLayout&) const = default;
};

// One row whose height or format is not the default.
struct RowLayout {
    uint32_t row = 1;
    double height = 12.75;   // points
    bool heightSet = false;  // false: the height follows the largest font in the row
    uint32_t style = 0;      // the row's format: an index into the styles, 0 for none
    bool operator==(const RowLayout&) const = default;
};

// How a sheet is laid out: widths, heights, whole-column and whole-row formats, frozen panes and
// the autofilter. Cells without a stored style take the row's format, else the column's.
struct SheetLayout {
    double defaultColumnWidth = 8.43;   // characters
    double defaultRowHeight = 12.75;    // points: the default font's row
    std::vector<ColumnLayout> columns;  // ascending, only columns with a set width or a format
    std::vector<RowLayout> rows;        // ascending
    // The window's first visible row and column, and the rows and columns frozen from there:
    // rows topRow .. topRow + frozenRows - 1 stay in place (0 and 0: no frozen panes).
    uint32_t topRow = 1;
    uint32_t leftCol = 1;
    uint32_t frozenRows = 0;
    uint32_t frozenCols = 0;
    std::optional<CellArea> autoFilter;  // its first row is the header
};

// Read-only view of a workbook, for the file writers.
class WorkbookSource {
  public:
    virtual ~WorkbookSource() = default;
    virtual int sheetCount() const = 0;
    virtual std::string sheetName(int sheet) const = 0;  // 0-based sheet
    virtual int activeSheet() const = 0;                 // 0-based
    virtual uint32_t styleCount() const = 0;
    virtual const CellStyle& style(uint32_t index) const = 0;
    // Highest used row and column of a sheet (0 when it is empty).
    virtual uint32_t lastRow(int sheet) const = 0;
    virtual uint32_t lastCol(int sheet) const = 0;
    // Visits the sheet's stored cells in row-major order (rows ascending, columns ascending in
    // each row). Cells that hold no value but a non-default style are visited as Empty.
    virtual void forEachCell(int sheet,
                             const std::function<void(const CellView&)>& visit) const = 0;
    virtual SheetLayout layout(int /*sheet*/) const { return {}; }
};

}  // namespace writers
