/*
 * Carries out the edits of a workbook: its sheets, their names, and the values and styles of
 * cells. A cell stores only a number into the style table shared by the whole book, and a cell
 * without one takes the style of its column or row. Style changes therefore start from the old
 * number, ask styles_ for the number with one property changed, and store that. Edits end in
 * markChanged(), except for a shortcut in setStylePropSlow() that does only what is needed of it.
 */
#include "spreadsheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Variant;
using automation::VarType;

static_assert(StyleTable::kMaxStyles <= 0x10000, "a stored cell keeps its style in 16 bits");

// addSheet() makes each new sheet active and marks a change, so both are set back once the sheets
// exist.
Workbook::Workbook(std::string name, int sheets) : name_(std::move(name)) {
    for (int i = 0; i < sheets; ++i) addSheet(i);
    active_ = 0;
    saved_ = true;
}

// The book takes the last part of the path as its name: "/tmp/a.xls" gives "a.xls".
void Workbook::savedAs(const std::string& path) {
    path_ = path;
    name_ = std::filesystem::path(path).filename().string();
    saved_ = true;
    notify();
}

// Compares addresses, not names; -1 means that the sheet is not in this book.
int Workbook::indexOf(const Sheet& sheet) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == &sheet) return static_cast<int>(i);
    return -1;
}

int Workbook::findSheet(std::string_view name) const {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sameName(sheets_[i]->name(), name)) return static_cast<int>(i);
    return -1;
}

// The observer is notified, but switching sheets is no edit and does not go through markChanged().
void Workbook::setActiveSheet(int index) {
    if (index == active_) return;
    active_ = index;
    notify();
}

// The number counts on over the book's life and skips names already in use. `before` runs from 0
// to the number of sheets, which appends. The sheets are held by pointer, so references to the
// others survive the insertion.
Sheet& Workbook::addSheet(int before) {
    std::string name;
    do name = surface::sheetName(nextSheetNumber_++);
    while (findSheet(name) >= 0);
    auto it = sheets_.insert(sheets_.begin() + before, std::make_unique<Sheet>(name));
    active_ = before;
    markChanged();
    return **it;
}

void Workbook::renameSheet(Sheet& sheet, std::string_view name) {
    if (sheet.name() == name) return;
    checkSheetName(name);
    int other = findSheet(name);
    // The match may be the sheet itself, when sameName() equates the old and new spelling; that
    // renaming is allowed.
    if (other >= 0 && sheets_[other].get() != &sheet) surface::sheetExists(name, name_);
    sheet.setName(std::string(name));
    markChanged();
}

void Workbook::setValue(Sheet& sheet, int32_t row, int32_t col, const Variant& value) {
    CellStore& cells = sheet.cells();
    // A new cell in a formatted column or row starts with that format.
    if (sheet.hasLineStyles() && !cells.styleSlot(row, col))
        cells.setStyle(row, col, sheet.lineStyle(row, col));
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Null:
            cells.clearValue(row, col);
            break;
        case VarType::Integer:
            cells.setNumber(row, col, value.asInt());
            break;
        case VarType::Double:
            // Tested before the cell's value is written, as for dates below.
            if (!std::isfinite(value.asDouble())) surface::notFinite(false);
            cells.setNumber(row, col, value.asDouble());
            break;
        case VarType::Date:
            if (!std::isfinite(value.asDate())) surface::notFinite(true);
            // A date is a number of kind Date, and its cell's style gets the date format as well.
            setStyleProp(sheet, row, col, StyleProp::DateFormat, 1);
            cells.setNumber(row, col, value.asDate(), writers::CellKind::Date);
            break;
        case VarType::Boolean:
            cells.setBoolean(row, col, value.asBool());
            break;
        case VarType::String:
            cells.setText(row, col, value.asString());
            break;
        case VarType::Object:
            surface::objectInCell();
    }
    markChanged();
}

void Workbook::setStylePropSlow(Sheet& sheet, int32_t row, int32_t col, StyleProp prop,
                                uint32_t value) {
    CellStore& cells = sheet.cells();
    // The first put on the cell being written, as on the one before it: stored at once when the
    // style changes, nothing stored when it stays the default.
    uint32_t now;
    // The shortcut holds only if the cell starts from the default style 0, which column or row
    // styles would change, and if no observer still waits for its first notice, since
    // markChanged() is skipped.
    if (!sheet.hasLineStyles() && cells.noteEndsRow(row, col) &&
        styles_.repeats(0, prop, value, now) && (!observer_ || notified_)) {
        // The default style needs no storing; where appendStyled() declines, setStyle() does the
        // work.
        if (now != 0 && !cells.appendStyled(row, col, now)) cells.setStyle(row, col, now);
        saved_ = false;
        return;
    }
    uint16_t* slot = cells.styleSlot(row, col);
    // Without a style of its own, the cell starts from that of its column or row, so the other
    // properties seen on it are kept.
    const uint32_t old = slot ? *slot : sheet.lineStyle(row, col);
    now = styles_.with(old, prop, value);
    if (now != old) cells.changeStyle(row, col, slot, now);
    markChanged();
}

// Whole columns or rows get the property on the line itself and on the styles already stored in
// them; other areas are changed cell by cell. An area covering the whole sheet counts as both.
void Workbook::setAreaStyleProp(Sheet& sheet, const writers::CellArea& a, StyleProp prop,
                                uint32_t value) {
    const bool wholeCols = a.firstRow == 1 && a.lastRow == uint32_t(kMaxRows);
    const bool wholeRows = a.firstCol == 1 && a.lastCol == uint32_t(kMaxCols);
    CellStore& cells = sheet.cells();
    if (wholeCols || wholeRows) {
        if (wholeCols)
            for (uint32_t c = a.firstCol; c <= a.lastCol; ++c)
                sheet.setColumnStyle(c, styles_.with(sheet.columnStyle(c), prop, value));
        if (wholeRows)
            for (uint32_t r = a.firstRow; r <= a.lastRow; ++r)
                sheet.setRowStyle(r, styles_.with(sheet.rowStyle(r), prop, value));
        // A cell's own style takes precedence over its line's, so stored ones must change too.
        // Rows beyond the store have none, which keeps this loop short for whole columns.
        const auto last = std::min<size_t>(a.lastRow, cells.rowCount());
        for (uint32_t r = a.firstRow; r <= last; ++r)
            cells.forEachStyleSlot(r, a.firstCol, a.lastCol, [&](uint32_t& style) {
                style = styles_.with(style, prop, value);
            });
    } else {
        for (uint32_t r = a.firstRow; r <= a.lastRow; ++r)
            for (uint32_t c = a.firstCol; c <= a.lastCol; ++c) {
                uint16_t* slot = cells.styleSlot(r, c);
                const uint32_t old = slot ? *slot : sheet.lineStyle(r, c);
                const uint32_t now = styles_.with(old, prop, value);
                // A cell whose style would not change is left alone, so no needless entry is
                // stored.
                if (now != old) cells.changeStyle(r, c, slot, now);
            }
    }
    markChanged();
}

// Clearing notified_ keeps the shortcut in setStylePropSlow() off for the new observer until the
// flag is set again.
void Workbook::setObserver(WorkbookObserver* observer) {
    observer_ = observer;
    notified_ = false;
}

// The contents go, but the Sheet objects stay, so references to them remain valid. The observer is
// dropped without a notice.
void Workbook::close() {
    for (auto& s : sheets_) s->cells().clear();
    closed_ = true;
    observer_ = nullptr;
}

// `sheet` counts from 0 and must be within sheets_.
void Workbook::forEachCell(int sheet,
                           const std::function<void(const writers::CellView&)>& visit) const {
    sheets_[sheet]->cells().forEach(visit);
}

}  // namespace spreadsheet
