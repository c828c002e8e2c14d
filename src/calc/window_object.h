#pragma once

#include "application.h"

namespace calc {

class WindowObject : public automation::TableObject<WindowObject> {
  public:
    WindowObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Window"; }
    void checkAvailable() { app_->checkDocument(model_); }

  private:
    static const automation::MemberTable<WindowObject>& table();
    Variant caption(Args, std::string_view);
    Variant activate(Args, std::string_view);
    template <int32_t WindowState::*field>
    Variant state(Args, std::string_view);
    template <int32_t WindowState::*field>
    void setState(Args args, std::string_view member);
    Variant freezePanes(Args, std::string_view);
    void setFreezePanes(Args args, std::string_view member);
    void applyScroll();
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

}  // namespace calc
