#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "style_mapping.h"
#include "writers/workbook_source.h"

namespace writers {

class XmlOut;

// The automatic styles of an OpenDocument spreadsheet's content (cells, columns, rows, number
// formats) and its one common style, "Default". The automatic styles go before the table data in
// content.xml, which is streamed: every workbook style is mapped up front, for each kind of value
// a cell of it may hold, and styles that come out the same are shared. The Default style is the
// default style's font (the Normal style of the other writers).
class OdsStyles {
  public:
    // What a cell's value needs of its style's number format.
    enum class Value : uint8_t { Plain, Date, Boolean };

    OdsStyles(const WorkbookSource& book, const std::vector<SheetLayout>& layouts);

    // The automatic style of a cell of the workbook style holding such a value; empty for the
    // Default style.
    std::string_view cell(uint32_t style, Value value) const {
        if (style >= slots_.size() / kValues) style = 0;
        return names_[slots_[style * kValues + static_cast<size_t>(value)]];
    }
    // The automatic style of a column of this width in characters, and of a row.
    std::string_view column(double width) const;
    std::string_view row(const RowLayout& row) const;
    // The table style every sheet takes.
    static constexpr std::string_view kTableStyle = "ta1";

    // office:automatic-styles of content.xml, and office:styles of styles.xml.
    void writeAutomaticStyles(XmlOut& out) const;
    void writeCommonStyles(XmlOut& out) const;

  private:
    static constexpr size_t kValues = 3;
    using Borders = std::array<BorderLine, 4>;  // by Edge
    // One automatic cell style: a font, a fill, borders and a number format.
    struct Format {
        FontStyle font;
        int fill = 0;  // a palette entry, 0 for none
        Borders borders{};
        uint32_t dataStyle = 0;  // 1-based index into dataStyles_, 0 for general
        bool operator==(const Format&) const = default;
    };
    struct RowFormat {
        double height = 0;
        bool heightSet = false;
        bool operator==(const RowFormat&) const = default;
    };

    uint32_t addFormat(const CellStyle& style, Value value);
    uint32_t addDataStyle(const std::string& code);

    void writeFormat(XmlOut& out, size_t index) const;
    void writeDataStyle(XmlOut& out, size_t index) const;
    void writeColumnStyle(XmlOut& out, size_t index) const;
    void writeRowStyle(XmlOut& out, size_t index) const;
    void writeTableStyle(XmlOut& out) const;

    std::vector<uint32_t> slots_;          // by style * kValues + value: an index into names_
    std::vector<std::string> names_;       // "" for the Default style, then "ce1", "ce2", ...
    std::vector<Format> formats_;          // by names_ index - 1
    std::vector<std::string> dataStyles_;  // number format codes
    std::vector<double> columnWidths_;     // characters, by "coN" - 1
    std::vector<std::string> columnNames_;
    std::vector<RowFormat> rowFormats_;  // by "roN" - 1
    std::vector<std::string> rowNames_;
    FontStyle defaultFont_;
};

// The number format codes the writers give a date and a boolean cell.
inline constexpr std::string_view kShortDateCode = "m/d/yyyy";
inline constexpr std::string_view kBooleanCode = "BOOLEAN";

}  // namespace writers
