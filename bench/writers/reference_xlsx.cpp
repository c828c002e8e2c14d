// The export layout written straight with libxlsxwriter in constant-memory mode, from memory:
// what our .xlsx save is compared with.
#include <xlsxwriter.h>

#include "../reference_layout.h"

#include <cstdio>
#include <cstdlib>

#include "export_table.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s rows file.xlsx\n", argv[0]);
        return 2;
    }
    // Text that isn't a number reads as 0 rows and still gives a workbook with its head lines and
    // header.
    const ExportTable table = makeExportTable(std::strtoul(argv[1], nullptr, 10));
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row and flushes it when a later one
    // begins, so cells must be written in ascending row order: head lines, header, records.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Hoja1");

    const ReferenceFormats formats = addReferenceFormats(workbook);
    lxw_format* const header = formats.header;
    lxw_format* const data = formats.data;
    lxw_format* const date = formats.date;
    writeReferenceHeadLines(sheet, formats);
    for (int c = 0; c < ExportTable::kColumns; ++c) {
        worksheet_write_string(sheet, 2, c, ExportTable::kHeaders[c], header);
    }
    for (size_t i = 0; i < table.size(); ++i) {
        // Rows count from 0 and the header is on row 2, so record 0 goes to row 3, which a
        // spreadsheet shows as row 4.
        const lxw_row_t row = static_cast<lxw_row_t>(i + 3);
        worksheet_write_string(sheet, row, 0, table.nif[i].c_str(), data);
        worksheet_write_string(sheet, row, 1, table.surnames[i].c_str(), data);
        worksheet_write_string(sheet, row, 2, table.name[i].c_str(), data);
        worksheet_write_string(sheet, row, 3, table.province[i].c_str(), data);
        worksheet_write_number(sheet, row, 4, table.visits[i], data);
        worksheet_write_number(sheet, row, 5, table.balance[i], data);
        worksheet_write_number(sheet, row, 6, table.since[i], date);
    }
    // The file is assembled only on close, which also frees the workbook; a failure there becomes
    // exit status 1.
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
