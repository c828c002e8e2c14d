#pragma once

#include "application.h"

namespace calc {

class WindowsObject : public automation::TableObject<WindowsObject> {
  public:
    explicit WindowsObject(AppRef app) : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Windows"; }
    void checkAvailable() { app_->checkAvailable(); }
    static Variant item(Application& app, Args args);

  private:
    static const automation::MemberTable<WindowsObject>& table();
    Variant itemMember(Args args, std::string_view);
    Variant count(Args, std::string_view);
    AppRef app_;
};

}  // namespace calc
