/*
 * Exposes one workbook to automation as an object whose members come from a shared static table.
 * It holds a counted reference to the application but only a plain reference to the book. The
 * application is asked through checkAvailable whether the book can still be used.
 */
#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// One workbook.
class WorkbookObject : public automation::TableObject<WorkbookObject> {
  public:
    WorkbookObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Workbook"; }
    void checkAvailable() const { app_->checkBook(book_); }

  private:
    static const automation::MemberTable<WorkbookObject>& table();
    automation::Variant name(automation::Args, std::string_view);
    automation::Variant activeSheet(automation::Args, std::string_view);
    automation::Variant sheets(automation::Args args, std::string_view member);
    automation::Variant saveAs(automation::Args args, std::string_view member);
    automation::Variant saved(automation::Args, std::string_view);
    void setSaved(automation::Args args, std::string_view member);
    automation::Variant close(automation::Args args, std::string_view member);
    automation::Variant activate(automation::Args, std::string_view);
    automation::Variant fullName(automation::Args, std::string_view);

    automation::Ref<Application> app_;
    // Not owned: this object does not prolong the book's life, so the book must outlive each use
    // of this reference.
    Workbook& book_;
};

}  // namespace spreadsheet
