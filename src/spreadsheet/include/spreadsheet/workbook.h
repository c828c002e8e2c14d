#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/style_table.h"
#include "writers/workbook_source.h"

namespace spreadsheet {

// Told when a workbook changes; told once until it calls Workbook::viewUpdated(), so a writer
// pays one flag test per change while a viewer is attached.
class WorkbookObserver {
  public:
    virtual ~WorkbookObserver() = default;
    virtual void workbookChanged() = 0;
};

// The model of one workbook: its sheets, its interned styles and its cells. Every change is
// checked first and throws an AutomationError leaving the workbook unchanged.
class Workbook : public writers::WorkbookSource {
  public:
    // A new workbook with the sheets "Hoja1" to "Hoja<sheets>", the first active.
    explicit Workbook(std::string name, int sheets = 3);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // After a save: the path written, the name its base name; the workbook is then saved.
    void savedAs(const std::string& path);

    Sheet& sheet(int index) { return *sheets_[index]; }
    const Sheet& sheet(int index) const { return *sheets_[index]; }
    int indexOf(const Sheet& sheet) const;
    int findSheet(std::string_view name) const;  // -1 when none
    void setActiveSheet(int index);
    // Inserts a new sheet ("Hoja4", ...) before the given index and makes it active.
    Sheet& addSheet(int before);
    void renameSheet(Sheet& sheet, std::string_view name);

    // Cell writes; row and column must have been checked.
    void setValue(Sheet& sheet, int32_t row, int32_t col, const automation::Variant& value);
    [[gnu::always_inline]] void setStyleProp(Sheet& sheet, int32_t row, int32_t col, StyleProp prop,
                                             uint32_t value) {
        // Formatting the cell last stored in its row the way the one before it was formatted
        // takes no call.
        uint32_t now;
        CellStore& cells = sheet.cells();
        if (cells.knownToEndRow(row, col)) {
            // A cell not stored yet, formatted the default way as the one before it was: no cell.
            if (styles_.repeats(0, prop, value, now) && now == 0 && !sheet.hasLineStyles() &&
                (!observer_ || notified_)) {
                saved_ = false;
                return;
            }
        } else if (uint16_t* slot = cells.lastStyleSlot(row, col)) [[likely]] {
            if (styles_.repeats(*slot, prop, value, now) && now != 0 && (!observer_ || notified_))
                [[likely]] {
                *slot = static_cast<uint16_t>(now);
                saved_ = false;
                return;
            }
        }
        setStylePropSlow(sheet, row, col, prop, value);
    }
    // setStyleProp() on every cell of a block. Whole columns and whole rows keep the format as
    // theirs and change only the cells stored in them.
    void setAreaStyleProp(Sheet& sheet, const writers::CellArea& area, StyleProp prop,
                          uint32_t value);
    // The style a cell shows: its own, else its row's or column's format.
    const writers::CellStyle& cellStyle(const Sheet& sheet, int32_t row, int32_t col) const {
        const uint16_t* slot = const_cast<CellStore&>(sheet.cells()).styleSlot(row, col);
        return styles_.at(slot ? *slot : sheet.lineStyle(row, col));
    }
    const StyleTable& styles() const { return styles_; }
    StyleTable& styles() { return styles_; }

    bool saved() const { return saved_; }
    void setSaved(bool saved) { saved_ = saved; }
    // A change of content: unsaved from now on, and the viewer is told.
    void markChanged() {
        saved_ = false;
        notify();
    }
    // A change of what is shown only (the active sheet or cell).
    void notify() {
        if (observer_ && !notified_) {
            notified_ = true;
            observer_->workbookChanged();
        }
    }
    void setObserver(WorkbookObserver* observer);
    void viewUpdated() { notified_ = false; }

    bool closed() const { return closed_; }
    // Frees the cells; the shell stays for objects that still refer to it.
    void close();

    int sheetCount() const override { return static_cast<int>(sheets_.size()); }
    std::string sheetName(int sheet) const override { return sheets_[sheet]->name(); }
    int activeSheet() const override { return active_; }
    uint32_t styleCount() const override { return styles_.size(); }
    const writers::CellStyle& style(uint32_t index) const override { return styles_.at(index); }
    uint32_t lastRow(int sheet) const override { return sheets_[sheet]->cells().lastRow(); }
    uint32_t lastCol(int sheet) const override { return sheets_[sheet]->cells().lastCol(); }
    void forEachCell(int sheet,
                     const std::function<void(const writers::CellView&)>& visit) const override;
    writers::SheetLayout layout(int sheet) const override {
        return sheets_[sheet]->layout(styles_);
    }

  private:
    [[gnu::noinline]] void setStylePropSlow(Sheet& sheet, int32_t row, int32_t col, StyleProp prop,
                                            uint32_t value);

    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
    int nextSheetNumber_ = 1;
    StyleTable styles_;
    bool saved_ = true;
    bool closed_ = false;
    bool notified_ = false;
    WorkbookObserver* observer_ = nullptr;
};

}  // namespace spreadsheet
