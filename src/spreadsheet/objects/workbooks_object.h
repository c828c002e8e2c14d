/*
 * Declares the automation object for the application's set of open workbooks. It keeps no list of
 * its own: both count and lookup go to the application on each call, so books opened later are
 * seen at once.
 */
#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The open workbooks of the application; the default member is Item, by number or name.
class WorkbooksObject : public automation::TableObject<WorkbooksObject> {
  public:
    explicit WorkbooksObject(automation::Ref<Application> app)
        : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Workbooks"; }
    void checkAvailable() const { app_->checkRunning(); }

    static automation::Variant item(const automation::Ref<Application>& app, Workbook& book);
    // Static, so an argument can be resolved with just an Application and no collection object.
    static int indexArg(Application& app, automation::Args args, std::string_view member);

  private:
    static const automation::MemberTable<WorkbooksObject>& table();
    automation::Variant itemMember(automation::Args args, std::string_view member);
    automation::Variant count(automation::Args, std::string_view);
    automation::Variant add(automation::Args, std::string_view);

    automation::Ref<Application> app_;
};

}  // namespace spreadsheet
