#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The open workbooks of the application; the default member is Item, by number or name.
class WorkbooksObject : public automation::TableObject {
  public:
    explicit WorkbooksObject(automation::Ref<Application> app)
        : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Workbooks"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    static automation::Variant item(const automation::Ref<Application>& app, Workbook& book);
    static int indexArg(Application& app, automation::Args args, std::string_view member);

  private:
    enum Member { Item, Count, Add };
    static const automation::MemberTable& table();

    automation::Ref<Application> app_;
};

}  // namespace spreadsheet
