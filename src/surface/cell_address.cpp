/*
 * Translates between column numbers and letters, reads cell, column and row addresses, and words
 * the message for data too large for a file's sheets. parseArea() splits a text at its colon and
 * has parsePart() read each side, where 0 stands for a missing row or column. The combination of
 * the zeros then decides whether the area is cells, whole columns or whole rows.
 */
#include "surface/cell_address.h"

#include <algorithm>
#include <cctype>
#include "automation/translation.h"

namespace surface {

std::string columnName(int32_t col) {
    std::string s;
    // Letters run from 1 to 26 with no zero, hence the c - 1: 28 gives B from 27 % 26, then A from
    // 27 / 26, so "AB". Numbers below 1 give an empty string.
    for (int32_t c = col; c > 0; c = (c - 1) / 26) s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

namespace {

// 65536 as "65,536".
std::string withThousands(int64_t n) {
    const std::string digits = std::to_string(n);
    std::string shown;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three, but not at the start, so 100
        // gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0) shown.push_back(',');
        shown.push_back(digits[i]);
    }
    return shown;
}

}  // namespace

std::string sheetOverflow(std::string_view sheet, int64_t lastRow, int64_t lastCol,
                          const SheetSize& size) {
    // An empty answer means that the data fits; exactly the full size still does.
    if (lastRow <= size.rows && lastCol <= size.cols) return {};
    return automation::arg(
        EXCELDATOS_TR("surface",
                      "the sheet '%1' has more than %2 rows or %3 columns, more than %4 holds."),
        {sheet, withThousands(size.rows), withThousands(size.cols),
         automation::translate("surface", size.file)});
}

namespace {

// One side of an address: a column, a row or both (0 where absent).
bool parsePart(std::string_view s, int32_t& row, int32_t& col) {
    size_t i = 0;
    row = col = 0;
    if (i < s.size() && s[i] == '$') ++i;
    int64_t c = 0;
    size_t letters = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
        c = c * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        // Checked at each letter, so a long word is refused before the number can overflow. "AB"
        // gives 1, then 1 * 26 + 2 = 28.
        if (c > kMaxCols) return false;
        ++i;
    }
    // Until here `letters` held the starting position; now it is the count, as `digits` is below.
    letters = i - letters;
    if (letters && i < s.size() && s[i] == '$') ++i;
    int64_t r = 0;
    size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        r = r * 10 + (s[i] - '0');
        if (r > kMaxRows) return false;
        ++i;
    }
    digits = i - digits;
    if (i != s.size() || (!letters && !digits)) return false;
    // Refuses row 0, as in "A0", which would otherwise look like a missing row.
    if ((letters && c < 1) || (digits && r < 1)) return false;
    row = static_cast<int32_t>(r);
    col = static_cast<int32_t>(c);
    return true;
}

}  // namespace

bool parseArea(std::string_view text, int32_t& firstRow, int32_t& firstCol, int32_t& lastRow,
               int32_t& lastCol) {
    size_t colon = text.find(':');
    std::string_view a = text.substr(0, colon);
    // Without a colon both ends are the same, so "B7" is an area of one cell.
    std::string_view b = colon == std::string_view::npos ? a : text.substr(colon + 1);
    int32_t r1, c1, r2, c2;
    if (!parsePart(a, r1, c1) || !parsePart(b, r2, c2)) return false;
    const bool cells = r1 && c1 && r2 && c2;
    // Whole columns need the colon: "B:C" is an area, "B" alone is not, and neither is the mixed
    // "A1:B".
    const bool cols = !r1 && !r2 && c1 && c2 && colon != std::string_view::npos;
    const bool rows = !c1 && !c2 && r1 && r2 && colon != std::string_view::npos;
    if (!cells && !cols && !rows) return false;
    if (cols) r1 = 1, r2 = kMaxRows;
    if (rows) c1 = 1, c2 = kMaxCols;
    // The corners may come in any order: "C5:A1" gives rows 1 to 5 and columns 1 to 3. The results
    // are written only on success.
    firstRow = std::min(r1, r2);
    lastRow = std::max(r1, r2);
    firstCol = std::min(c1, c2);
    lastCol = std::max(c1, c2);
    return true;
}

}  // namespace surface
