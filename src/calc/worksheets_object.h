/*
 * Declares the collection of one workbook's sheets, holding the application and the document's
 * model. The static item() and activeItem() take both as arguments, so a sheet can be had without
 * creating a collection; itemMember() forwards to item() with the stored pair. Availability is
 * checked for the document.
 */
#pragma once

#include "application.h"

namespace calc {

class WorksheetsObject : public automation::TableObject<WorksheetsObject> {
  public:
    WorksheetsObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Sheets"; }
    void checkAvailable() { app_->checkDocument(model_); }
    static Variant item(const AppRef& app, const Reference<css::frame::XModel>& model, Args args,
                        std::string_view member);
    static Variant activeItem(const AppRef& app, const Reference<css::frame::XModel>& model);

  private:
    static const automation::MemberTable<WorksheetsObject>& table();
    Variant itemMember(Args args, std::string_view member);
    Variant count(Args, std::string_view);
    Variant add(Args args, std::string_view member);
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

}  // namespace calc
