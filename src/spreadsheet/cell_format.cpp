#include "cell_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "automation/dates.h"

namespace spreadsheet {
namespace {

// To the minute, as the cell shows it.
std::string formatDate(double serial) {
    const automation::DayTime t = automation::splitSerial(serial, automation::kMinutesPerDay);
    const automation::CivilDate d = automation::civilFromDay(t.day);
    const long minutes = static_cast<long>(t.time);
    char buf[40];
    if (minutes == 0)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02ld:%02ld", d.day, d.month, d.year,
                      minutes / 60, minutes % 60);
    return buf;
}

// Up to 10 significant digits, as printf's %.10G writes them, with a decimal comma.
std::string formatNumber(double v) {
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10).ptr;
    std::string s(buf, end);
    for (char& c : s) {
        if (c == '.') c = ',';
        if (c == 'e') c = 'E';
    }
    return s;
}

}  // namespace

// A number format's form of a date-time, shown with the decimal comma of the cells' numbers.
std::string formatDateTime(double serial, automation::DateFormat format) {
    std::string iso = automation::isoText(serial, format);
    const size_t comma = iso.rfind('.');
    if (comma != std::string::npos) iso[comma] = ',';
    if (format.form != automation::DateForm::Date && format.form != automation::DateForm::DateTime)
        return iso;
    // The ISO date as the viewer's dd/mm/yyyy, taken from the ISO text so that a time rounded
    // up to midnight shows the next day.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2s/%.2s/%.4s", iso.c_str() + 8, iso.c_str() + 5, iso.c_str());
    return buf + iso.substr(10);
}

std::string formatCell(const writers::CellView& cell, const writers::CellStyle& style) {
    if (!style.numberFormat.empty() &&
        (cell.kind == writers::CellKind::Number || cell.kind == writers::CellKind::Date)) {
        const automation::DateFormat format = automation::dateFormatOf(style.numberFormat);
        if (format.form != automation::DateForm::None) return formatDateTime(cell.number, format);
        if (cell.kind == writers::CellKind::Number) return formatNumber(cell.number);
    }
    switch (cell.kind) {
        case writers::CellKind::Number:
            return style.dateFormat ? formatDate(cell.number) : formatNumber(cell.number);
        case writers::CellKind::Date:
            return formatDate(cell.number);
        case writers::CellKind::Boolean:
            return cell.boolean ? "VERDADERO" : "FALSO";
        case writers::CellKind::Text:
            return std::string(cell.text);
        case writers::CellKind::Empty:
            break;
    }
    return {};
}

}  // namespace spreadsheet
