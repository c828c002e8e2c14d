// The export layout written straight with libxlsxwriter in constant-memory mode, from memory:
// what our .xlsx save is compared with.
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>

#include "export_table.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s rows file.xlsx\n", argv[0]);
        return 2;
    }
    const ExportTable table = makeExportTable(std::strtoul(argv[1], nullptr, 10));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Hoja1");

    lxw_format* title = workbook_add_format(workbook);
    format_set_font_name(title, "Arial");
    format_set_font_size(title, 18);
    format_set_bold(title);
    format_set_font_color(title, 0xFF0000);
    lxw_format* header = workbook_add_format(workbook);
    format_set_font_name(header, "Arial");
    format_set_font_size(header, 10);
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THICK);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0xC0C0C0);
    lxw_format* data = workbook_add_format(workbook);
    format_set_font_name(data, "Arial");
    format_set_font_size(data, 10);
    lxw_format* date = workbook_add_format(workbook);
    format_set_font_name(date, "Arial");
    format_set_font_size(date, 10);
    format_set_num_format_index(date, 14);

    worksheet_write_string(sheet, 0, 0, "Clientes", title);
    worksheet_write_string(sheet, 1, 0, "Todas las provincias", title);
    for (int c = 0; c < ExportTable::kColumns; ++c) {
        worksheet_write_string(sheet, 2, c, ExportTable::kHeaders[c], header);
    }
    for (size_t i = 0; i < table.size(); ++i) {
        const lxw_row_t row = static_cast<lxw_row_t>(i + 3);
        worksheet_write_string(sheet, row, 0, table.nif[i].c_str(), data);
        worksheet_write_string(sheet, row, 1, table.surnames[i].c_str(), data);
        worksheet_write_string(sheet, row, 2, table.name[i].c_str(), data);
        worksheet_write_string(sheet, row, 3, table.province[i].c_str(), data);
        worksheet_write_number(sheet, row, 4, table.visits[i], data);
        worksheet_write_number(sheet, row, 5, table.balance[i], data);
        worksheet_write_number(sheet, row, 6, table.since[i], date);
    }
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
