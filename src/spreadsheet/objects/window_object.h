#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The window of a workbook; its caption is the workbook's name.
class WindowObject : public automation::TableObject<WindowObject> {
  public:
    WindowObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Window"; }
    void checkAvailable() const { app_->checkBook(book_); }

  private:
    static const automation::MemberTable<WindowObject>& table();
    automation::Variant caption(automation::Args, std::string_view);
    automation::Variant activate(automation::Args, std::string_view);

    automation::Ref<Application> app_;
    Workbook& book_;
};

}  // namespace spreadsheet
