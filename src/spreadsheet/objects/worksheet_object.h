/*
 * Declares the script's view of one sheet, which pairs the application with a workbook and a sheet
 * that it refers to but does not own. Its one piece of changing state is range_, the cell object
 * that successive Cells reads share. The reference count of that object decides whether it may be
 * moved or must be replaced.
 */
#pragma once

#include "objects/object_support.h"
#include "objects/range_object.h"

namespace spreadsheet {

// One worksheet. Cells(row, column) reads a cell object; writing it stores a value.
class WorksheetObject : public automation::TableObject<WorksheetObject> {
  public:
    WorksheetObject(automation::Ref<Application> app, Workbook& book, Sheet& sheet)
        : TableObject(table()), app_(std::move(app)), book_(book), sheet_(sheet) {}
    std::string className() const override { return "Worksheet"; }
    void checkAvailable() const { app_->checkBook(book_); }

    Workbook& book() const { return book_; }
    Sheet& sheet() const { return sheet_; }

  private:
    static const automation::MemberTable<WorksheetObject>& table();
    automation::Variant name(automation::Args, std::string_view);
    void rename(automation::Args args, std::string_view member);
    automation::Variant cells(automation::Args args, std::string_view member);
    automation::Object* lendCell(automation::Args args, std::string_view member);
    // Kept out of line so that converting arguments and creating objects do not swell the body of
    // cells.
    [[gnu::noinline]] automation::Variant newCell(automation::Args args, std::string_view member);
    void setCell(automation::Args args, std::string_view member);
    automation::Variant activate(automation::Args, std::string_view);
    automation::Variant index(automation::Args, std::string_view);
    automation::Variant range(automation::Args args, std::string_view member);
    automation::Variant columns(automation::Args args, std::string_view member);
    automation::Variant rows(automation::Args args, std::string_view member);
    automation::Variant autoFilterMode(automation::Args, std::string_view);
    void setAutoFilterMode(automation::Args args, std::string_view member);
    // Cell A1 of this sheet, used as the carrier of application, book and sheet when a block is
    // built from plain numbers.
    CellRef origin() const { return CellRef{app_, &book_, &sheet_, 1, 1}; }
    // The block an argument of Range names: an address or a range of this sheet.
    CellRef areaArg(const automation::Args& args, size_t i, std::string_view member) const;

    automation::Ref<Application> app_;
    Workbook& book_;
    Sheet& sheet_;
    // Empty until the first Cells read that reaches newCell. A count of 1 means that only this
    // member holds the object; with a higher count it must not be moved, or the other holder's
    // cell would change under it.
    automation::Ref<RangeObject> range_;
};

}  // namespace spreadsheet
