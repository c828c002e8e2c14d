#pragma once

// The export layout's formats and head lines as a plain libxlsxwriter program writes them: shared
// by the reference programs the benchmarks compare our saves and exports with.
#include <xlsxwriter.h>

struct ReferenceFormats {
    lxw_format* title;
    lxw_format* header;
    lxw_format* data;
    lxw_format* date;
};

inline lxw_format* addArialFormat(lxw_workbook* workbook, double size) {
    lxw_format* f = workbook_add_format(workbook);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, size);
    return f;
}

inline ReferenceFormats addReferenceFormats(lxw_workbook* workbook) {
    ReferenceFormats f{};
    f.title = addArialFormat(workbook, 18);
    format_set_bold(f.title);
    format_set_font_color(f.title, 0xFF0000);
    f.header = addArialFormat(workbook, 10);
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THICK);
    format_set_pattern(f.header, LXW_PATTERN_SOLID);
    format_set_bg_color(f.header, 0xC0C0C0);
    f.data = addArialFormat(workbook, 10);
    f.date = addArialFormat(workbook, 10);
    format_set_num_format_index(f.date, 14);
    return f;
}

// The title and condition lines in rows 1 and 2.
inline void writeReferenceHeadLines(lxw_worksheet* sheet, const ReferenceFormats& f) {
    worksheet_write_string(sheet, 0, 0, "Clientes", f.title);
    worksheet_write_string(sheet, 1, 0, "Todas las provincias", f.title);
}
