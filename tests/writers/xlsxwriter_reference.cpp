/*
 * Writes a workbook source to an .xlsx file with libxlsxwriter, as a reference that the structure
 * tests compare with our own writer's package. The workbook is opened first, then the cache of
 * formats that all its sheets share. The sheets follow in order, each with its layout before its
 * cells. Positions count from 1 in the source and from 0 in the library, so they are shifted on
 * the way. Nothing is complete on disk until the workbook is closed at the end.
 */
#include "xlsxwriter_reference.h"

#include <xlsxwriter.h>

#include <vector>

#include "automation/dates.h"
#include "style_mapping.h"

namespace writers::testing {

namespace {

// libxlsxwriter reads colour 0 as "unset" and spells black with a bit above the RGB value.
lxw_color_t lxwColor(uint32_t rgb) {
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;
}

// The format belongs to the workbook, which frees it. date is passed separately because a date
// cell needs the date format even if its style does not ask for it.
lxw_format* createFormat(lxw_workbook* workbook, const CellStyle& style, bool date) {
    lxw_format* format = workbook_add_format(workbook);
    const FontStyle& font = style.font;
    format_set_font_name(format, font.name.c_str());
    format_set_font_size(format, font.size);
    if (font.bold) format_set_bold(format);
    if (font.italic) format_set_italic(format);
    if (font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (font.strikeOut) format_set_font_strikeout(format);
    // Colour 0 is the automatic one and stays unset. Others change byte order: 0x123456 becomes
    // 0x563412.
    if (font.color != 0) format_set_font_color(format, lxwColor(bgrToRgb(font.color)));
    // Palette indexes start at 1, so fill 15 is entry 14 of the array; values outside 1 to 56 mean
    // no fill.
    if (style.fillColorIndex >= 1 && style.fillColorIndex <= 56) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, lxwColor(kDefaultPaletteRgb[style.fillColorIndex - 1]));
    }
    format_set_left(format, static_cast<uint8_t>(borderLine(style.borders[int(Edge::Left)])));
    format_set_top(format, static_cast<uint8_t>(borderLine(style.borders[int(Edge::Top)])));
    format_set_bottom(format, static_cast<uint8_t>(borderLine(style.borders[int(Edge::Bottom)])));
    format_set_right(format, static_cast<uint8_t>(borderLine(style.borders[int(Edge::Right)])));
    if (date) format_set_num_format_index(format, kShortDateFormat);
    return format;
}

// Creates formats on first use and hands the same one out again, so equal cells share a format. A
// style has two slots, plain and date: style 3 uses slot 6 for plain cells and slot 7 for dates.
class Formats {
  public:
    Formats(const WorkbookSource& book, lxw_workbook* workbook)
        : book_(book), workbook_(workbook), formats_(book.styleCount() * 2, nullptr) {
        // The Normal style takes the default style's font.
        if (lxw_format* normal = STAILQ_FIRST(workbook->formats)) {
            format_set_font_name(normal, book.style(0).font.name.c_str());
            format_set_font_size(normal, book.style(0).font.size);
        }
    }
    lxw_format* get(uint32_t style, bool date) {
        const CellStyle& cellStyle = book_.style(style);
        date = date || cellStyle.dateFormat;
        // A null format leaves the cell with the workbook's default. That is right only while
        // style 0 is an untouched CellStyle; a changed default needs a format of its own.
        if (style == 0 && !date && cellStyle == CellStyle{}) return nullptr;
        // A reference, so that the assignment below fills the cache.
        lxw_format*& slot = formats_[style * 2 + (date ? 1 : 0)];
        if (!slot) slot = createFormat(workbook_, cellStyle, date);
        return slot;
    }

  private:
    const WorkbookSource& book_;
    lxw_workbook* workbook_;
    std::vector<lxw_format*> formats_;
};

void writeCell(lxw_worksheet* sheet, Formats& formats, const CellView& cell) {
    const lxw_row_t row = cell.row - 1;
    const auto col = static_cast<lxw_col_t>(cell.col - 1);
    lxw_format* format = formats.get(cell.style, cell.kind == CellKind::Date);
    switch (cell.kind) {
        case CellKind::Empty:
            // The library skips a blank cell that has no format, so an empty cell shows up in the
            // file only when it is styled.
            worksheet_write_blank(sheet, row, col, format);
            break;
        case CellKind::Number:
            worksheet_write_number(sheet, row, col, cell.number, format);
            break;
        case CellKind::Date:
            // A date the file cannot hold is written as ISO text, with the plain variant of its
            // style, since a date format means nothing on text.
            if (fileHoldsDate(cell.number)) {
                worksheet_write_number(sheet, row, col, fileDateSerial(cell.number), format);
            } else {
                const std::string text = automation::isoDateText(cell.number);
                worksheet_write_string(sheet, row, col, text.c_str(),
                                       formats.get(cell.style, false));
            }
            break;
        case CellKind::Boolean:
            worksheet_write_boolean(sheet, row, col, cell.boolean, format);
            break;
        case CellKind::Text: {
            // The library takes a NUL-terminated string, hence the copy.
            const std::string text(cell.text);
            worksheet_write_string(sheet, row, col, text.c_str(), format);
            break;
        }
    }
}

// Column widths, the frozen pane and the autofilter (row heights are left out: in
// constant-memory mode libxlsxwriter sets them only on rows that hold cells).
void setLayout(lxw_worksheet* sheet, const SheetLayout& layout) {
    for (const ColumnLayout& c : layout.columns) {
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c.first - 1),
                             static_cast<lxw_col_t>(c.last - 1), c.width, nullptr);
    }
    if (layout.frozenRows || layout.frozenCols) {
        // Takes the first cell that scrolls, counted from 0. That equals the number of frozen rows
        // and columns, so nothing is subtracted here.
        worksheet_freeze_panes(sheet, layout.frozenRows, static_cast<lxw_col_t>(layout.frozenCols));
    }
    if (layout.autoFilter) {
        const CellArea& r = *layout.autoFilter;
        worksheet_autofilter(sheet, r.firstRow - 1, static_cast<lxw_col_t>(r.firstCol - 1),
                             r.lastRow - 1, static_cast<lxw_col_t>(r.lastCol - 1));
    }
}

}  // namespace

bool writeWithLibxlsxwriter(const WorkbookSource& book, const std::string& path) {
    lxw_workbook_options options{};
    // In this mode the library keeps only the current row in memory and writes texts inline in the
    // sheet, without a shared string table. Cells therefore have to arrive row by row.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook) return false;
    Formats formats(book, workbook);
    for (int s = 0; s < book.sheetCount(); ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, book.sheetName(s).c_str());
        if (!sheet) {
            // Frees the workbook without writing it; closing it would produce a file.
            lxw_workbook_free(workbook);
            return false;
        }
        if (s == book.activeSheet()) worksheet_activate(sheet);
        setLayout(sheet, book.layout(s));
        book.forEachCell(s, [&](const CellView& cell) { writeCell(sheet, formats, cell); });
    }
    // Closing assembles the package and frees the workbook with its formats, so the cached
    // pointers must not be used after this.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

}  // namespace writers::testing
