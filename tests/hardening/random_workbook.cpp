#include "random_workbook.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "automation/error.h"

namespace hardening {

using automation::Variant;

namespace {

// Pieces of text that have tripped up writers and readers: accents, scripts outside the BMP,
// combining marks, XML and CSV specials, line breaks, padding blanks, look-alike numbers and
// escapes.
const char* const kPieces[] = {
    "Peña",  "ñandú", "日本語",       "😀",        "𝄞 clef", "e\u0301",  "שלום", "<a&b>",
    "\"q\"", "a,b",   "línea\nnueva", "cr\r\nlf", "\ttab",  "  x  ",    "007",  "1e5",
    "TRUE",  "=1+1",  "_x0041_",      "Ω≈ç√",     "'",      "\xC2\xA0", "a;b",  "½",
    "ß",     "İ",     "\u200B",       "end ",
};

// The sheet names a spreadsheet accepts: no [ ] : * ? / \, no apostrophe at either end.
const char* const kNamePieces[] = {"Hoja", "Datos", "Año", "日本", "😀", "x y", "Σ", "1", "-"};

}  // namespace

std::string RandomWorkbook::text() {
    if (chance(60)) {
        // The longest text a cell holds, counted in UTF-16 units: astral characters count two.
        std::string s;
        const bool astral = chance(2);
        for (int units = 0; units + (astral ? 2 : 1) <= 32767; units += astral ? 2 : 1)
            s += astral ? "😀" : "a";
        if (astral) s += "b";
        return s;
    }
    std::string s;
    for (int n = between(1, 4); n > 0; --n) {
        if (chance(3))
            s += std::to_string(between(0, 99999));
        else
            s += kPieces[between(0, static_cast<int>(std::size(kPieces)) - 1)];
    }
    return s;
}

std::string RandomWorkbook::sheetName() {
    std::string s = kNamePieces[between(0, static_cast<int>(std::size(kNamePieces)) - 1)];
    return s + std::to_string(between(1, 999));
}

double RandomWorkbook::number() {
    static const double edges[] = {0.0,
                                   -0.0,
                                   0.1,
                                   0.1 + 0.2,
                                   1.0 / 3.0,
                                   -1234.5678,
                                   1e15 + 0.3,
                                   9007199254740993.0,
                                   1e-300,
                                   5e-324,
                                   1.7976931348623e308,
                                   -2.2250738585072014e-308,
                                   123456789.0,
                                   536870911.0,
                                   -536870912.0};
    switch (between(0, 3)) {
        case 0:
            return edges[between(0, static_cast<int>(std::size(edges)) - 1)];
        case 1: {
            // Any finite double, from its bits.
            for (;;) {
                const uint64_t bits = random_();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (std::isfinite(d)) return d;
            }
        }
        case 2:
            return between(-100000, 100000) / 100.0;
        default:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(random_);
    }
}

double RandomWorkbook::date() {
    // Whole seconds: the CSV form keeps no finer time.
    const double seconds = between(0, 86399) / 86400.0;
    switch (between(0, 3)) {
        case 0:
            // A time of day alone; midnight alone would be the date 1899-12-30.
            return seconds > 0 ? seconds : 0.5;
        case 1:
            return between(2, 70) + (chance(2) ? 0 : seconds);  // around the 1900 leap day
        default:
            return between(61, 2958465) + (chance(2) ? 0 : seconds);
    }
}

std::pair<bool, bool> RandomWorkbook::setStyle(const Variant& cell) {
    Variant font = cell.get("Font");
    const bool bold = chance(2), italic = chance(3);
    font.put("Bold", bold);
    font.put("Italic", italic);
    if (chance(2)) font.put("Name", chance(2) ? "Courier New" : "Times New Roman");
    if (chance(2)) font.put("Size", between(6, 40) / 2.0);
    if (chance(2)) font.put("Color", between(0, 0xFFFFFF));
    if (chance(2)) cell.get("Interior").put("ColorIndex", between(1, 56));
    if (chance(2)) {
        Variant border = cell.get("Borders", between(7, 10));
        border.put("LineStyle", chance(2) ? 1 : -4115);
        border.put("Weight", chance(2) ? 2 : -4138);
    }
    return {bold, italic};
}

void RandomWorkbook::setValue(const Variant& cell, ExpectedSheet& expected, int32_t row,
                              int32_t col) {
    ExpectedCell value;
    int type = between(0, 5);
    // A cell that once held a date keeps its date format, so a number there reads as a date.
    if (type < 2 && expected.dateCells.count({row, col})) type = 2;
    switch (type) {
        case 0: {
            const int32_t i =
                chance(8) ? (chance(2) ? INT32_MIN : INT32_MAX) : between(-1000, 1000);
            cell.put("Value", i);
            value.number = i;
            break;
        }
        case 1:
            value.number = number();
            cell.put("Value", value.number);
            break;
        case 2:
            value.kind = 'd';
            value.number = date();
            expected.dateCells.insert({row, col});
            cell.put("Value", Variant::date(value.number));
            break;
        case 3:
            value.kind = 'b';
            value.boolean = chance(2);
            cell.put("Value", value.boolean);
            break;
        case 4:
            // Clearing a value keeps the cell's formatting.
            cell.put("Value", Variant());
            expected.cells.erase({row, col});
            return;
        default:
            value.kind = 's';
            value.text = chance(30) ? "" : text();
            cell.put("Value", value.text);
            if (value.text.empty()) {
                // An empty text is an empty cell to every reader.
                expected.cells.erase({row, col});
                return;
            }
            break;
    }
    expected.cells[{row, col}] = value;
}

void RandomWorkbook::fillSheet(const Variant& sheet, ExpectedSheet& expected, bool active,
                               bool& fitsXls) {
    // The font each cell was given, kept while its value changes or goes.
    std::map<std::pair<int32_t, int32_t>, std::pair<bool, bool>> fonts;
    const int rows = chance(4) ? between(1, 3) : between(1, 40);
    const int cols = chance(4) ? 1 : between(1, 12);
    for (int n = between(0, 40); n > 0; --n) {
        if (!active && chance(40)) {
            // The last cell of a .xls sheet, or of a .xlsx one.
            const bool past = chance(3);
            const int32_t row = past ? 1048576 : 65536, col = past ? 16384 : 256;
            sheet.get("Cells", row, col).put("Value", 1.5);
            expected.cells[{row, col}].number = 1.5;
            fitsXls = fitsXls && !past;
            continue;
        }
        const int32_t row = between(1, rows), col = between(1, cols);
        Variant cell = sheet.get("Cells", row, col);
        setValue(cell, expected, row, col);
        if (chance(3)) fonts[{row, col}] = setStyle(cell);
    }
    for (auto& [at, cell] : expected.cells) {
        auto font = fonts.find(at);
        if (font != fonts.end()) cell.bold = font->second.first, cell.italic = font->second.second;
    }
}

ExpectedBook RandomWorkbook::build(const Variant& app, Variant& book) {
    book = app.get("Workbooks").call("Add");
    Variant sheets = book.get("Worksheets");
    for (int n = between(0, 3); n > 0; --n) sheets.call("Add");
    ExpectedBook expected;
    const int count = sheets.get("Count").toInt();
    expected.active = between(0, count - 1);
    for (int i = 1; i <= count; ++i) {
        Variant sheet = sheets.get("Item", i);
        if (chance(2)) {
            try {
                sheet.put("Name", sheetName());
            } catch (const automation::AutomationError&) {
                // The name was taken by another sheet: keep the default one.
            }
        }
        ExpectedSheet s;
        s.name = sheet.get("Name").toString();
        fillSheet(sheet, s, i - 1 == expected.active, expected.fitsXls);
        expected.sheets.push_back(std::move(s));
    }
    sheets.get("Item", expected.active + 1).call("Activate");
    return expected;
}

}  // namespace hardening
