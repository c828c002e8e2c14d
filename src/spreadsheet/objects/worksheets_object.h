#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The sheets of a workbook (served for both Worksheets and Sheets); the default member is Item,
// by number from 1 or by name.
class WorksheetsObject : public automation::TableObject<WorksheetsObject> {
  public:
    WorksheetsObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Sheets"; }
    void checkAvailable() const { app_->checkBook(book_); }

    // The worksheet object of a sheet.
    static automation::Variant item(const automation::Ref<Application>& app, Workbook& book,
                                    int index);
    static int indexArg(Workbook& book, automation::Args args, std::string_view member);

  private:
    static const automation::MemberTable<WorksheetsObject>& table();
    automation::Variant itemMember(automation::Args args, std::string_view member);
    automation::Variant count(automation::Args, std::string_view);
    automation::Variant add(automation::Args args, std::string_view);

    automation::Ref<Application> app_;
    Workbook& book_;
};

}  // namespace spreadsheet
