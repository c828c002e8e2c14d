#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "automation/variant.h"
#include "uno.h"

namespace calc {

// The number format a value needs: dates and booleans are numbers to Calc.
enum class NumberKind : uint8_t { None, Date, Boolean };

// What puts set on a cell's font, fill, borders and number format. Only the fields whose
// bit is set are sent.
struct Format {
    enum Bit : uint16_t {
        FontName = 1 << 0,
        Size = 1 << 1,
        Bold = 1 << 2,
        Italic = 1 << 3,
        Underline = 1 << 4,
        Strike = 1 << 5,
        Color = 1 << 6,
        Fill = 1 << 7,
        Number = 1 << 8,
        BorderStyle = 1 << 9,    // of edge e: BorderStyle << e
        BorderWeight = 1 << 13,  // of edge e: BorderWeight << e
    };
    uint32_t set = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    NumberKind number = NumberKind::None;
    double size = 0;
    int32_t color = 0;  // 0x00RRGGBB
    int32_t fill = -1;  // 0x00RRGGBB, -1 for none
    // Per edge (left, top, bottom, right): the automation line style and weight codes.
    int32_t borderStyle[4] = {1, 1, 1, 1};
    int32_t borderWeight[4] = {2, 2, 2, 2};
    std::string fontName;

    bool operator==(const Format&) const = default;
    // The UNO properties, names sorted as XMultiPropertySet wants them.
    void properties(Sequence<OUString>& names, Sequence<css::uno::Any>& values, int32_t dateFormat,
                    int32_t booleanFormat) const;
};

struct CellEdit {
    bool hasValue = false;
    automation::Variant value;
    Format format;
};

// A rectangle of cells, 1-based and inclusive, and the class of what it gets.
struct Block {
    int32_t top, left, bottom, right;
    size_t key;
};

// Rectangles covering cells given in row-major order, each cell with the class of what it gets:
// runs of neighbouring cells of one class along a row, then runs of equal columns and class on
// consecutive rows joined into rectangles.
std::vector<Block> blocksOf(
    const std::vector<std::pair<std::pair<int32_t, int32_t>, size_t>>& cells);

// The puts queued on one sheet since the last flush.
class SheetBuffer {
  public:
    SheetBuffer(Reference<css::sheet::XSpreadsheet> sheet, Reference<css::frame::XModel> model)
        : sheet_(std::move(sheet)), model_(std::move(model)) {}

    const Reference<css::sheet::XSpreadsheet>& sheet() const { return sheet_; }
    const Reference<css::frame::XModel>& model() const { return model_; }
    CellEdit& cell(int32_t row, int32_t col) { return cells_[{row, col}]; }
    bool empty() const { return cells_.empty(); }
    // Sends the values and the formats in blocks, and empties the buffer. `touch` is called
    // between remote calls (the watchdog counts from each).
    void send(const std::function<void()>& touch);

  private:
    void sendValues(const std::function<void()>& touch);
    void sendFormats(const std::function<void()>& touch);
    void numberFormats();
    Reference<css::table::XCellRange> range(const Block& b) const;

    Reference<css::sheet::XSpreadsheet> sheet_;
    Reference<css::frame::XModel> model_;
    std::map<std::pair<int32_t, int32_t>, CellEdit> cells_;
    int32_t dateFormat_ = -1;
    int32_t booleanFormat_ = -1;
};

}  // namespace calc
