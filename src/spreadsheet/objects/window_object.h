/*
 * Declares the automation object for a workbook's window. It has no window state of its own: each
 * access goes through the workbook to whichever sheet is active at that moment, so one window
 * object follows a change of active sheet.
 */
#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The window of a workbook; its caption is the workbook's name. Scrolling, split and frozen
// panes are those of the workbook's active sheet.
class WindowObject : public automation::TableObject<WindowObject> {
  public:
    WindowObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Window"; }
    // The workbook is held by reference and not owned, so the application is asked about it here.
    void checkAvailable() const { app_->checkBook(book_); }

  private:
    static const automation::MemberTable<WindowObject>& table();
    automation::Variant caption(automation::Args, std::string_view);
    automation::Variant activate(automation::Args, std::string_view);
    template <int32_t WindowState::*field>
    automation::Variant state(automation::Args, std::string_view);
    void setScrollRow(automation::Args args, std::string_view member);
    void setScrollColumn(automation::Args args, std::string_view member);
    void setSplitRow(automation::Args args, std::string_view member);
    void setSplitColumn(automation::Args args, std::string_view member);
    automation::Variant freezePanes(automation::Args, std::string_view);
    void setFreezePanes(automation::Args args, std::string_view member);
    Sheet& sheet() const { return book_.sheet(book_.activeSheet()); }
    // The setters' common last step; it takes a complete state, so callers start from a copy of
    // the current one.
    void change(const WindowState& state);

    automation::Ref<Application> app_;
    Workbook& book_;
};

}  // namespace spreadsheet
