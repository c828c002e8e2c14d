#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "biff_records.h"
#include "writers/workbook_source.h"

namespace writers::biff {

// The formatting records of a workbook: fonts, XF records for the cell styles in use, and a
// palette when a font colour is not in the default one.
class XlsStyles {
  public:
    explicit XlsStyles(const WorkbookSource& book);

    // XF index for a cell of this style; a date cell uses the style's date variant. Indices are
    // given out on first use and stay fixed.
    uint16_t xfIndex(uint32_t style, bool date);
    size_t xfCount() const { return kDefaultCellXf + 1 + used_.size(); }

    // Writes FONT, XF, STYLE and, when needed, PALETTE records.
    void write(RecordStream& out) const;

  private:
    struct UsedXf {
        uint32_t style;
        bool date;
    };
    struct Palette {
        std::array<uint32_t, kPaletteSize> rgb{};
        bool changed = false;
        std::vector<std::pair<uint32_t, uint16_t>> fontColors;  // Color value -> palette index
        uint16_t indexOf(uint32_t color) const;
    };

    Palette buildPalette() const;
    std::vector<FontStyle> buildFonts() const;
    XfRecord cellXf(const UsedXf& used, const std::vector<FontStyle>& fonts,
                    std::vector<std::string>& numberFormats) const;

    const WorkbookSource& book_;
    std::vector<int32_t> xfOf_;  // by style * 2 + date; -1 until used
    std::vector<UsedXf> used_;   // XF 16 onwards
};

}  // namespace writers::biff
