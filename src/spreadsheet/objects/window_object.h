#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The window of a workbook; its caption is the workbook's name.
class WindowObject : public automation::TableObject {
  public:
    WindowObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Window"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

  private:
    enum Member { Caption, Activate };
    static const automation::MemberTable& table();

    automation::Ref<Application> app_;
    Workbook& book_;
};

}  // namespace spreadsheet
