/*
 * Declares the collection of open workbooks, which keeps nothing but the shared application. The
 * lookup item() is static and takes the application as an argument, so it can be used without a
 * collection object.
 */
#pragma once

#include "application.h"

namespace calc {

class WorkbooksObject : public automation::TableObject<WorkbooksObject> {
  public:
    explicit WorkbooksObject(AppRef app) : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Workbooks"; }
    void checkAvailable() { app_->checkAvailable(); }
    static Variant item(Application& app, Args args, std::string_view member);

  private:
    static const automation::MemberTable<WorkbooksObject>& table();
    Variant itemMember(Args args, std::string_view member);
    Variant count(Args, std::string_view);
    Variant add(Args, std::string_view);
    AppRef app_;
};

}  // namespace calc
