#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "style_mapping.h"
#include "writers/workbook_source.h"

namespace writers {

class XmlOut;

// The cell formats of an .xlsx file (xl/styles.xml). A workbook style becomes a format when a
// cell first uses it; formats, fonts, fills and borders that come out the same are shared. Format
// 0 is the Normal style: the default style's font, no fill, no borders, general numbers.
class XlsxStyles {
  public:
    explicit XlsxStyles(const WorkbookSource& book);

    // The format index of a cell in the style, with the date format when date is set.
    uint32_t format(uint32_t style, bool date) {
        if (style >= slots_.size() / 2) style = 0;
        const int32_t slot = slots_[style * 2 + (date ? 1 : 0)];
        return slot >= 0 ? static_cast<uint32_t>(slot) : addFormat(style, date);
    }
    void write(XmlOut& out) const;

  private:
    using Borders = std::array<BorderLine, 4>;  // by Edge
    struct Format {
        uint32_t font = 0, fill = 0, border = 0;
        uint16_t numberFormat = 0;
        bool operator==(const Format&) const = default;
    };

    uint32_t addFormat(uint32_t style, bool date);
    void writeNumberFormats(XmlOut& out) const;
    void writeFonts(XmlOut& out) const;
    void writeFills(XmlOut& out) const;
    void writeBorders(XmlOut& out) const;
    void writeFormats(XmlOut& out) const;

    const WorkbookSource& book_;
    std::vector<int32_t> slots_;  // by style * 2 + date: the format, or -1 before first use
    std::vector<FontStyle> fonts_;
    std::vector<int> fills_;  // palette entries; 0 no fill, -1 the gray pattern files reserve
    std::vector<Borders> borders_;
    std::vector<Format> formats_;
    std::vector<std::string> numberFormats_;  // the file's own codes, from kFirstCustomFormat
};

}  // namespace writers
