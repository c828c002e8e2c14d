#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The windows of the application, one per open workbook, by number or by caption.
class WindowsObject : public automation::TableObject<WindowsObject> {
  public:
    explicit WindowsObject(automation::Ref<Application> app)
        : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Windows"; }
    void checkAvailable() const { app_->checkRunning(); }

    static automation::Variant item(const automation::Ref<Application>& app, automation::Args args);

  private:
    static const automation::MemberTable<WindowsObject>& table();
    automation::Variant itemMember(automation::Args args, std::string_view);
    automation::Variant count(automation::Args, std::string_view);

    automation::Ref<Application> app_;
};

}  // namespace spreadsheet
