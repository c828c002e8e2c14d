/*
 * Declares the automation object for one open workbook, holding the shared application and the
 * document's model. The table returned by table() is handed to the TableObject base, and the
 * private handlers share the signature of arguments plus member name that such tables use.
 * checkAvailable() passes this object's own model to the application, so the check concerns this
 * document and not just the application.
 */
#pragma once

#include <filesystem>

#include "application.h"

namespace calc {

class WorkbookObject : public automation::TableObject<WorkbookObject> {
  public:
    WorkbookObject(AppRef app, Reference<css::frame::XModel> model)
        : TableObject(table()), app_(std::move(app)), model_(std::move(model)) {}
    std::string className() const override { return "Workbook"; }
    void checkAvailable() { app_->checkDocument(model_); }
    // Hands out a reference to the member: copy it when it has to outlive this object.
    const Reference<css::frame::XModel>& model() const { return model_; }

  private:
    static const automation::MemberTable<WorkbookObject>& table();
    Variant name(Args, std::string_view);
    Variant activeSheet(Args, std::string_view);
    Variant sheets(Args args, std::string_view member);
    Variant saveAs(Args args, std::string_view member);
    Variant saved(Args, std::string_view);
    void setSaved(Args args, std::string_view member);
    Variant close(Args args, std::string_view member);
    Variant activate(Args, std::string_view);
    Variant fullName(Args, std::string_view);
    void checkSheetsFit(const std::string& fileName, const surface::SheetSize& size);
    void checkLock(const std::string& fileName, const std::filesystem::path& path,
                   const OUString& url);
    AppRef app_;
    Reference<css::frame::XModel> model_;
};

}  // namespace calc
