/*
 * Saves a workbook as an .xls compound file in two passes over the same cells. The first,
 * measure(), writes each sheet into a stream that just counts; it collects cell extents, shared
 * strings and XF indices and checks the cell texts. The BOUNDSHEET records near the start of the
 * stream need each sheet's position, which is known only after that. The second, writeStream(),
 * sends the records to the Container on a temporary file. Both passes have to produce the same
 * number of bytes, or the positions point to the wrong places.
 */
#include "xls_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "automation/dates.h"
#include "automation/translation.h"
#include "biff_records.h"
#include "save_failure.h"
#include "style_mapping.h"
#include "surface/cell_address.h"
#include "surface/rules.h"
#include "temp_file.h"
#include "text_check.h"
#include "writers/text_encoding.h"

namespace writers {

namespace {

constexpr uint32_t kMaxRows = surface::kXlsSheet.rows;
constexpr uint32_t kMaxCols = surface::kXlsSheet.cols;
constexpr size_t kMaxSheetName = 31;
constexpr size_t kMaxFontName = 255;
constexpr uint64_t kMaxStreamSize = UINT32_MAX;
// Excel expects a Workbook stream of at least 4096 bytes; readers ignore what follows the last
// EOF record.
constexpr uint64_t kMinStreamSize = 4096;
// ROW records go before the cells of each block of 32 rows.
constexpr uint32_t kRowBlock = 32;

// The layout within the rows and columns an .xls sheet has: whole columns or rows of a larger
// sheet end at its last row or column, and what starts beyond is left out.
SheetLayout fitLayout(SheetLayout layout) {
    // Columns that start beyond the sheet go before the ends are clamped, otherwise a range could
    // end before it starts. With 256 columns, 250 to 300 becomes 250 to 256, and 300 to 400 is
    // dropped.
    std::erase_if(layout.columns, [](const auto& c) { return c.first > kMaxCols; });
    for (auto& c : layout.columns) c.last = std::min(c.last, kMaxCols);
    std::erase_if(layout.rows, [](const auto& r) { return r.row > kMaxRows; });
    fitWindow(layout, kMaxRows, kMaxCols);
    if (!layout.autoFilter) return layout;
    CellArea& range = *layout.autoFilter;
    if (range.firstRow > kMaxRows || range.firstCol > kMaxCols) layout.autoFilter.reset();
    range.lastRow = std::min(range.lastRow, kMaxRows);
    range.lastCol = std::min(range.lastCol, kMaxCols);
    return layout;
}

biff::CellRange filterCells(const CellArea& range) {
    return {static_cast<uint16_t>(range.firstRow - 1), static_cast<uint16_t>(range.lastRow - 1),
            static_cast<uint16_t>(range.firstCol - 1), static_cast<uint16_t>(range.lastCol - 1)};
}

// The compound file around the Workbook stream, written through a FILE on the temporary file's
// descriptor. Objects are released in reverse order; an unfinished container is abandoned
// with its temporary file.
class Container {
  public:
    Container(const TempFile& file, const std::string& path) : path_(path) {
        static const bool initialised = (gsf_init(), true);
        (void)initialised;
        // The FILE gets a descriptor of its own, so closing it leaves the one held by the TempFile
        // open.
        const int fd = dup(file.handle());
        file_ = fd < 0 ? nullptr : fdopen(fd, "wb");
        if (!file_) {
            if (fd >= 0) close(fd);
            throwSaveFailure(path, systemReason(errno));
        }
        // TRUE keeps the FILE open when the sink closes, as finish() still has to flush it and
        // this class closes it.
        sink_ = gsf_output_stdio_new_FILE(path.c_str(), file_, TRUE);
        outfile_ = gsf_outfile_msole_new(sink_);
        stream_ = gsf_outfile_new_child(outfile_, "Workbook", FALSE);
    }
    ~Container() {
        if (stream_) g_object_unref(stream_);
        if (outfile_) g_object_unref(outfile_);
        if (sink_) g_object_unref(sink_);
        if (file_) fclose(file_);
    }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    void write(std::string_view bytes) {
        // gsf_output_write() reports just success or failure. Clearing errno first keeps failed()
        // from showing a reason left by an earlier call.
        errno = 0;
        if (!gsf_output_write(stream_, bytes.size(),
                              reinterpret_cast<const guint8*>(bytes.data()))) {
            failed();
        }
    }

    // Closes the stream and the container and flushes the file.
    void finish() {
        // The closing order below matters: the child stream has to be complete before the
        // container closes and writes its directory.
        errno = 0;
        // Closing the container also closes its sink.
        const bool closed = gsf_output_close(stream_) && gsf_output_close(GSF_OUTPUT(outfile_)) &&
                            (gsf_output_is_closed(sink_) || gsf_output_close(sink_));
        if (!closed) failed();
        FILE* file = file_;
        // Cleared before anything can throw, so that the destructor does not close the FILE a
        // second time.
        file_ = nullptr;
        errno = 0;
        const bool flushed = fflush(file) == 0 && !ferror(file);
        // Saved before fclose() can change it. ferror() may report an earlier fault while errno is
        // still 0; EIO is used then.
        const int error = errno;
        fclose(file);
        if (!flushed) throwSaveFailure(path_, systemReason(error ? error : EIO));
    }

  private:
    [[noreturn]] void failed() const {
        throwSaveFailure(path_, errno ? systemReason(errno)
                                      : EXCELDATOS_TR("writers", "the file could not be written."));
    }

    std::string path_;
    FILE* file_ = nullptr;
    GsfOutput* sink_ = nullptr;
    GsfOutfile* outfile_ = nullptr;
    GsfOutput* stream_ = nullptr;
};

}  // namespace

XlsWriter::XlsWriter(const WorkbookSource& book) : book_(book), styles_(book) {}

void XlsWriter::save(const std::string& path) {
    path_ = path;
    // The checks and the measuring pass come before the temporary file is made, so a workbook that
    // breaks a limit fails before anything is written.
    checkNames(book_, path, TextLimit::Utf8);
    checkLimits();
    measure();

    TempFile file(path);
    {
        Container container(file, path);
        biff::RecordStream out([&](std::string_view bytes) { container.write(bytes); });
        writeStream(out);
        out.flush();
        // A stream of 3000 bytes gets 1096 zero bytes. They go straight to the container after the
        // flush of out, so they land behind the last EOF record.
        if (out.position() < kMinStreamSize) {
            container.write(std::string(kMinStreamSize - out.position(), '\0'));
        }
        // Called explicitly because the destructor drops errors; commit() below is reached only
        // when closing and flushing have succeeded.
        container.finish();
    }
    file.commit();
}

void XlsWriter::checkLimits() const {
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        const std::string name = book_.sheetName(sheet);
        const std::string overflow = surface::sheetOverflow(
            name, book_.lastRow(sheet), book_.lastCol(sheet), surface::kXlsSheet);
        if (!overflow.empty()) fail(overflow);
        // Counted in UTF-16 units, the form in which the name is written: a character beyond
        // U+FFFF counts as two.
        if (utf16Length(name) > kMaxSheetName) {
            fail(automation::arg(
                EXCELDATOS_TR("writers", "the sheet name '%1' is longer than 31 characters."),
                {name}));
        }
    }
    // Longer names stop the save here, so the cut to 255 units in fontRecord() does not shorten a
    // font name unnoticed.
    for (uint32_t style = 0; style < book_.styleCount(); ++style) {
        const std::string& font = book_.style(style).font.name;
        if (utf16Length(font) > kMaxFontName) {
            fail(automation::arg(
                EXCELDATOS_TR("writers", "the font name '%1' is longer than 255 characters."),
                {font}));
        }
    }
}

// First pass: every substream into a counting stream.
void XlsWriter::measure() {
    sheets_.assign(static_cast<size_t>(book_.sheetCount()), {});
    measuring_ = true;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        sheets_[sheet].name = utf8ToUtf16(book_.sheetName(sheet));
        sheets_[sheet].layout = fitLayout(book_.layout(sheet));
        // One pair per laid-out row, its first column and end column; an end of 0 means that no
        // cell has been seen yet.
        sheets_[sheet].rowCells.assign(sheets_[sheet].layout.rows.size(), {0, 0});
        biff::RecordStream counter;
        writeSheet(counter, sheet);
        counter.flush();
        sheets_[sheet].size = counter.position();
    }
    measuring_ = false;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        if (sheets_[sheet].earlyDates) {
            warnings_.push_back(earlyDatesWarning(path_, book_.sheetName(sheet)));
        }
    }
    // The count is final, as all sheets have asked for their XF indices by now. xfIndex() narrows
    // to 16 bits, so the check has to come before the real pass.
    if (styles_.xfCount() > biff::kMaxXfCount) {
        fail(EXCELDATOS_TR("writers",
                           "the workbook uses more cell formats than an .xls file holds."));
    }
    biff::RecordStream counter;
    // Measured after the sheets because fonts, XFs and shared strings come from them. The sheet
    // positions are not set yet, but they take the same space whatever their value.
    writeGlobals(counter);
    counter.flush();
    uint64_t position = counter.position();
    // Sheets follow the globals without gaps: after 5000 bytes of globals, sheets of 800 and 1200
    // bytes start at 5000 and 5800.
    for (SheetInfo& info : sheets_) {
        info.position = position;
        position += info.size;
    }
    if (position > kMaxStreamSize)
        fail(EXCELDATOS_TR("writers", "the workbook is too large for an .xls file."));
}

void XlsWriter::writeStream(biff::RecordStream& out) {
    writeGlobals(out);
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) writeSheet(out, sheet);
}

void XlsWriter::writeGlobals(biff::RecordStream& out) {
    biff::writeBof(out, biff::Substream::Globals);
    biff::writeCodepage(out);
    biff::writeWindow1(out, static_cast<uint16_t>(book_.activeSheet()));
    biff::writeDatemode(out);
    styles_.write(out);
    for (const SheetInfo& info : sheets_) {
        biff::writeBoundsheet(out, static_cast<uint32_t>(info.position), info.name);
    }
    writeFilterNames(out);
    strings_.write(out);
    biff::writeEof(out);
}

// The hidden name of each filtered sheet's range, which puts the drop-downs on its header row,
// refers to the sheet through a reference to the workbook itself.
void XlsWriter::writeFilterNames(biff::RecordStream& out) {
    std::vector<uint16_t> filtered;
    for (size_t sheet = 0; sheet < sheets_.size(); ++sheet) {
        if (sheets_[sheet].layout.autoFilter) filtered.push_back(static_cast<uint16_t>(sheet));
    }
    if (filtered.empty()) return;
    biff::writeSupbookSelf(out, static_cast<uint16_t>(sheets_.size()));
    biff::writeExternsheet(out, filtered);
    for (size_t i = 0; i < filtered.size(); ++i) {
        // i is the place in the list just given to EXTERNSHEET, not the sheet number: with sheets
        // 1 and 3 filtered, sheet 3 is reference 1.
        biff::writeFilterDatabaseName(out, filtered[i], static_cast<uint16_t>(i),
                                      filterCells(*sheets_[filtered[i]].layout.autoFilter));
    }
}

void XlsWriter::writeSheet(biff::RecordStream& out, int sheet) {
    sheet_ = sheet;
    sheetName_ = book_.sheetName(sheet);
    // Both cursors run forward through the layout's rows while the cells come in, so each sheet
    // starts them again at 0.
    nextRow_ = nextRowCell_ = 0;
    SheetInfo& info = sheets_[sheet];
    const SheetLayout& layout = info.layout;
    biff::writeBof(out, biff::Substream::Worksheet);
    writeColumns(out, layout);
    if (layout.autoFilter) {
        const CellArea& range = *layout.autoFilter;
        biff::writeAutofilterinfo(out, static_cast<uint16_t>(range.lastCol - range.firstCol + 1));
    }
    // The record stands before the cells, so its values have to come from the first pass; while
    // measuring, just its length counts. The ends are one past the last cell.
    if (info.empty) {
        biff::writeDimensions(out, 0, 0, 0, 0);
    } else {
        biff::writeDimensions(out, info.firstRow, info.lastRow + 1,
                              static_cast<uint16_t>(info.firstCol),
                              static_cast<uint16_t>(info.lastCol + 1));
    }
    book_.forEachCell(sheet, [&](const CellView& cell) { writeCell(out, cell); });
    // Writes the rows left after the last cell's block, such as a formatted row below the data.
    writeRows(out, UINT32_MAX);
    biff::writeWindow2(out, sheet == book_.activeSheet(), layout.frozenRows || layout.frozenCols,
                       static_cast<uint16_t>(layout.topRow - 1),
                       static_cast<uint16_t>(layout.leftCol - 1));
    writePanes(out, layout);
    biff::writeEof(out);
}

void XlsWriter::writeColumns(biff::RecordStream& out, const SheetLayout& layout) {
    for (const ColumnLayout& column : layout.columns) {
        const double width = column.widthSet ? column.width : layout.defaultColumnWidth;
        biff::writeColinfo(
            out, static_cast<uint16_t>(column.first - 1), static_cast<uint16_t>(column.last - 1),
            static_cast<uint16_t>(storedColumnWidth(std::min(width, surface::kMaxColumnWidth))),
            column.style ? styles_.xfIndex(column.style, false) : biff::kDefaultCellXf);
    }
}

// The ROW records of the laid-out rows before endRow (from 0).
void XlsWriter::writeRows(biff::RecordStream& out, uint32_t endRow) {
    const SheetInfo& info = sheets_[sheet_];
    const auto& rows = info.layout.rows;
    // nextRow_ stays where it stopped, so a later call does not repeat a ROW record. This needs
    // layout.rows in ascending order.
    for (; nextRow_ < rows.size() && rows[nextRow_].row - 1 < endRow; ++nextRow_) {
        const RowLayout& row = rows[nextRow_];
        biff::RowRecord record;
        record.row = static_cast<uint16_t>(row.row - 1);
        std::tie(record.firstCol, record.endCol) = info.rowCells[nextRow_];
        record.customHeight = row.heightSet;
        record.xf = row.style ? styles_.xfIndex(row.style, false) : 0;
        record.heightTwips = static_cast<uint16_t>(
            std::lround(std::clamp(row.height, 0.0, surface::kMaxRowHeight) * 20));
        biff::writeRow(out, record);
    }
}

// Widens the cell columns of a laid-out row to hold this cell (rows from 0).
void XlsWriter::noteRowCell(uint32_t row, uint16_t col) {
    SheetInfo& info = sheets_[sheet_];
    const auto& rows = info.layout.rows;
    while (nextRowCell_ < rows.size() && rows[nextRowCell_].row - 1 < row) ++nextRowCell_;
    // A row without a layout entry gets no ROW record, so there is nothing to note. The cursor
    // does not go back, so cells have to arrive in row order.
    if (nextRowCell_ == rows.size() || rows[nextRowCell_].row - 1 != row) return;
    auto& [first, end] = info.rowCells[nextRowCell_];
    // Without this the initial 0 would stay the minimum. Cells in columns 3 and 1 give {3, 4} and
    // then {1, 4}.
    if (end == 0) first = col;
    first = std::min(first, col);
    end = std::max(end, static_cast<uint16_t>(col + 1));
}

// The frozen pane and a selection of its first cell in each pane, the active pane's last.
void XlsWriter::writePanes(biff::RecordStream& out, const SheetLayout& layout) {
    const auto rows = static_cast<uint16_t>(layout.frozenRows);
    const auto cols = static_cast<uint16_t>(layout.frozenCols);
    if (!rows && !cols) return;
    const auto top = static_cast<uint16_t>(layout.topRow - 1);
    const auto left = static_cast<uint16_t>(layout.leftCol - 1);
    // The first cell of the scrolling part: with the window at row 1 and two frozen rows, top is 0
    // and below is 2.
    const auto below = static_cast<uint16_t>(top + rows),
               right = static_cast<uint16_t>(left + cols);
    biff::writePane(out, rows, cols, top, left);
    biff::writeSelection(out, biff::Pane::TopLeft, top, left);
    if (rows && cols) {
        biff::writeSelection(out, biff::Pane::TopRight, top, right);
        biff::writeSelection(out, biff::Pane::BottomLeft, below, left);
    }
    // With frozen rows or columns alone there are two panes, so the top-left selection and this
    // one are enough; right equals left when no column is frozen.
    biff::writeSelection(out, biff::activePane(rows, cols), below, right);
}

void XlsWriter::writeCell(biff::RecordStream& out, const CellView& cell) {
    // Tested for each cell although checkLimits() has looked at the sheet's extent, because the
    // 16-bit casts below would wrap for a cell outside it.
    if (cell.row < 1 || cell.col < 1 || cell.row > kMaxRows || cell.col > kMaxCols) {
        fail(surface::sheetOverflow(book_.sheetName(sheet_), cell.row, cell.col,
                                    surface::kXlsSheet));
    }
    const auto row = static_cast<uint16_t>(cell.row - 1);
    const auto col = static_cast<uint16_t>(cell.col - 1);
    if (measuring_) {
        SheetInfo& info = sheets_[sheet_];
        info.empty = false;
        info.firstRow = std::min(info.firstRow, uint32_t{row});
        info.lastRow = std::max(info.lastRow, uint32_t{row});
        info.firstCol = std::min(info.firstCol, uint32_t{col});
        info.lastCol = std::max(info.lastCol, uint32_t{col});
        noteRowCell(row, col);
    }
    // Rounds up to the end of the cell's block: for row 40 the end is 64, so ROW records up to row
    // 63 precede the cell. Later cells of the same block add none.
    writeRows(out, (row / kRowBlock + 1) * kRowBlock);
    // Tested before the xfIndex() call below, so that a date written as text does not ask for the
    // date variant of its style.
    if (cell.kind == CellKind::Date && !fileHoldsDate(cell.number)) {
        writeEarlyDate(out, row, col, cell);
        return;
    }
    const uint16_t xf = styles_.xfIndex(cell.style, cell.kind == CellKind::Date);
    switch (cell.kind) {
        case CellKind::Empty:
            biff::writeBlank(out, row, col, xf);
            break;
        case CellKind::Text:
            // An empty text is an empty cell, as in the spreadsheet itself.
            if (cell.text.empty()) {
                biff::writeBlank(out, row, col, xf);
            } else {
                biff::writeLabelSst(out, row, col, xf, stringIndex(cell, cell.text));
            }
            break;
        case CellKind::Number:
            writeNumber(out, row, col, xf, cell.number);
            break;
        case CellKind::Date:
            writeNumber(out, row, col, xf, fileDateSerial(cell.number));
            break;
        case CellKind::Boolean:
            biff::writeBoolErr(out, row, col, xf, cell.boolean);
            break;
    }
}

// A number as RK where that form holds it exactly, else as NUMBER.
void XlsWriter::writeNumber(biff::RecordStream& out, uint16_t row, uint16_t col, uint16_t xf,
                            double value) {
    uint32_t rk = 0;
    if (biff::encodeRk(value, rk)) {
        biff::writeRk(out, row, col, xf, rk);
    } else {
        biff::writeNumber(out, row, col, xf, value);
    }
}

// A date the file cannot hold as a date, as its text in the cell's style without the date format.
void XlsWriter::writeEarlyDate(biff::RecordStream& out, uint16_t row, uint16_t col,
                               const CellView& cell) {
    if (measuring_) sheets_[sheet_].earlyDates = true;
    const std::string text = automation::isoDateText(cell.number);
    biff::writeLabelSst(out, row, col, styles_.xfIndex(cell.style, false), stringIndex(cell, text));
}

uint32_t XlsWriter::stringIndex(const CellView& cell, std::string_view text) {
    // The second pass looks up what the first one added. The text checks run in the first pass
    // alone, so a bad text fails before the temporary file exists.
    if (!measuring_) return strings_.find(text);
    checkCellLength(cell, sheetName_, path_);
    checkCellText(cell, sheetName_, path_, TextLimit::Utf8);
    return strings_.add(text);
}

void XlsWriter::fail(const std::string& reason) const {
    throwSaveFailure(path_, reason);
}

}  // namespace writers
