#include "xlsx_writer.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

#include "automation/dates.h"
#include "save_failure.h"
#include "style_mapping.h"
#include "temp_file.h"
#include "text_check.h"
#include "writers/text_encoding.h"
#include "zip_check.h"

namespace spreadsheet {

namespace {

constexpr uint32_t kMaxRows = 1048576;
constexpr uint32_t kMaxCols = 16384;

// libxlsxwriter reads colour 0 as "unset" and spells black with a bit above the RGB value.
lxw_color_t lxwColor(uint32_t rgb) {
    return rgb == 0 ? lxw_color_t{LXW_COLOR_BLACK} : rgb;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool isWriteError(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT || error == EIO;
}

// The likely error behind parts cut short, when libxlsxwriter kept none: a file size limit or a
// disk with little room left mean the writes ran out of space.
int incompleteFileError(int fd) {
    constexpr unsigned long long kLowSpace = 1 << 20;
    rlimit limit{};
    struct statvfs disk {};
    const bool limited = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    const bool full = fstatvfs(fd, &disk) == 0 &&
                      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kLowSpace;
    return limited || full ? ENOSPC : EIO;
}

}  // namespace

void XlsxWriter::save(const std::string& path) {
    path_ = path;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        if (book_.lastRow(sheet) > kMaxRows || book_.lastCol(sheet) > kMaxCols) {
            throwSaveFailure(path, "the sheet '" + book_.sheetName(sheet) +
                                       "' has more than 1,048,576 rows or 16,384 columns.");
        }
    }
    checkNames(book_, path, TextLimit::Xml);
    TempFile temp(path);
    // libxlsxwriter's own temporary files go beside the target, on the disk that receives it.
    std::string folder = folderOf(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    workbook_ = workbook_new_opt(temp.path().c_str(), &options);
    if (!workbook_) throwSaveFailure(path, "the workbook could not be created.");
    try {
        writeWorkbook(workbook_);
    } catch (...) {
        lxw_workbook_free(workbook_);
        throw;
    }
    errno = 0;
    const lxw_error error = workbook_close(workbook_);
    const int closeError = errno;
    if (error != LXW_NO_ERROR) {
        if (isWriteError(closeError)) temp.fail(closeError);
        throwSaveFailure(path, std::string(lxw_strerror(error)) + ".");
    }
    if (!xmlPartsComplete(temp.path())) {
        temp.fail(isWriteError(closeError) ? closeError : incompleteFileError(temp.handle()));
    }
    temp.commit();
}

void XlsxWriter::writeWorkbook(lxw_workbook* workbook) {
    formats_.assign(static_cast<size_t>(book_.styleCount()) * 2, nullptr);
    setDefaultFont(workbook);
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) writeSheet(workbook, sheet);
}

void XlsxWriter::writeSheet(lxw_workbook* workbook, int sheet) {
    const std::string name = book_.sheetName(sheet);
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.c_str());
    if (!worksheet) throwSaveFailure(path_, "the sheet name '" + name + "' is not valid.");
    if (sheet == book_.activeSheet()) worksheet_activate(worksheet);
    sheetName_ = name;
    earlyDates_ = false;
    book_.forEachCell(sheet, [&](const CellView& cell) { writeCell(worksheet, cell); });
    checkRowFile(worksheet);
    if (earlyDates_) warnings_.push_back(earlyDatesWarning(path_, name));
}

// In constant-memory mode the rows go to a temporary file whose write errors libxlsxwriter does
// not report: a full disk would give a sheet cut short in a file that seems complete. The file
// is flushed and checked once the sheet's cells are written.
void XlsxWriter::checkRowFile(lxw_worksheet* worksheet) {
    FILE* rows = worksheet->optimize_tmpfile;
    if (!rows) return;
    errno = 0;
    if (fflush(rows) != 0 || ferror(rows)) {
        throwSaveFailure(path_,
                         errno ? systemReason(errno) : "a temporary file could not be written.");
    }
}

void XlsxWriter::failCell(const CellView& cell, const std::string& reason) {
    spreadsheet::failCell(cell, sheetName_, path_, reason);
}

void XlsxWriter::writeCell(lxw_worksheet* worksheet, const CellView& cell) {
    const lxw_row_t row = cell.row - 1;
    const lxw_col_t col = static_cast<lxw_col_t>(cell.col - 1);
    lxw_format* cellFormat = format(cell.style, cell.kind == CellKind::Date);
    lxw_error error = LXW_NO_ERROR;
    switch (cell.kind) {
        case CellKind::Empty:
            error = worksheet_write_blank(worksheet, row, col, cellFormat);
            break;
        case CellKind::Number:
            error = worksheet_write_number(worksheet, row, col, cell.number, cellFormat);
            break;
        case CellKind::Date:
            if (!fileHoldsDate(cell.number)) {
                writeEarlyDate(worksheet, cell);
                break;
            }
            error = worksheet_write_number(worksheet, row, col, fileDateSerial(cell.number),
                                           cellFormat);
            break;
        case CellKind::Boolean:
            error = worksheet_write_boolean(worksheet, row, col, cell.boolean, cellFormat);
            break;
        case CellKind::Text:
            if (cell.text.size() > kMaxCellTextLength &&
                utf16Length(cell.text) > kMaxCellTextLength) {
                failCell(cell, "the text is longer than 32,767 characters.");
            }
            checkCellText(cell, sheetName_, path_, TextLimit::Xml);
            text_.assign(cell.text);
            error = worksheet_write_string(worksheet, row, col, text_.c_str(), cellFormat);
            break;
    }
    if (error != LXW_NO_ERROR) failCell(cell, std::string(lxw_strerror(error)) + ".");
}

// A date the file cannot hold as a date, as its text in the cell's style without the date format.
void XlsxWriter::writeEarlyDate(lxw_worksheet* worksheet, const CellView& cell) {
    earlyDates_ = true;
    text_ = automation::isoDateText(cell.number);
    const lxw_error error =
        worksheet_write_string(worksheet, cell.row - 1, static_cast<lxw_col_t>(cell.col - 1),
                               text_.c_str(), format(cell.style, false));
    if (error != LXW_NO_ERROR) failCell(cell, std::string(lxw_strerror(error)) + ".");
}

// The workbook's first format is its Normal style, which libxlsxwriter makes Calibri 11. It takes
// the font of the default style, so that unformatted cells show as they do in the workbook.
void XlsxWriter::setDefaultFont(lxw_workbook* workbook) {
    lxw_format* normal = STAILQ_FIRST(workbook->formats);
    if (!normal) return;
    const FontStyle& font = book_.style(0).font;
    format_set_font_name(normal, font.name.c_str());
    format_set_font_size(normal, font.size);
}

lxw_format* XlsxWriter::format(uint32_t style, bool date) {
    if (style >= book_.styleCount()) style = 0;
    const CellStyle& cellStyle = book_.style(style);
    date = date || cellStyle.dateFormat;
    if (style == 0 && !date && cellStyle == CellStyle{}) return nullptr;
    lxw_format*& slot = formats_[static_cast<size_t>(style) * 2 + (date ? 1 : 0)];
    if (!slot) slot = createFormat(cellStyle, date);
    return slot;
}

lxw_format* XlsxWriter::createFormat(const CellStyle& style, bool date) {
    lxw_format* format = workbook_add_format(workbook_);
    const FontStyle& font = style.font;
    format_set_font_name(format, font.name.c_str());
    format_set_font_size(format, font.size);
    if (font.bold) format_set_bold(format);
    if (font.italic) format_set_italic(format);
    if (font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (font.strikeOut) format_set_font_strikeout(format);
    if (font.color != 0) format_set_font_color(format, lxwColor(bgrToRgb(font.color)));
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

}  // namespace spreadsheet
