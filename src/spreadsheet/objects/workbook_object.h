#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// One workbook.
class WorkbookObject : public automation::TableObject {
  public:
    WorkbookObject(automation::Ref<Application> app, Workbook& book)
        : TableObject(table()), app_(std::move(app)), book_(book) {}
    std::string className() const override { return "Workbook"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

  private:
    enum Member { Name, ActiveSheet, Worksheets, Sheets, SaveAs, Saved, Close, Activate, FullName };
    static const automation::MemberTable& table();
    automation::Variant sheets(automation::Args args, std::string_view member);
    automation::Variant close(automation::Args args);

    automation::Ref<Application> app_;
    Workbook& book_;
};

}  // namespace spreadsheet
