#pragma once

#include "objects/object_support.h"
#include "objects/range_object.h"

namespace spreadsheet {

// One worksheet. Cells(row, column) reads a cell object; writing it stores a value.
class WorksheetObject : public automation::TableObject {
  public:
    WorksheetObject(automation::Ref<Application> app, Workbook& book, Sheet& sheet)
        : TableObject(table()), app_(std::move(app)), book_(book), sheet_(sheet) {}
    std::string className() const override { return "Worksheet"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    Workbook& book() const { return book_; }
    Sheet& sheet() const { return sheet_; }

  private:
    enum Member { Name, Cells, Activate, Select, Index };
    static const automation::MemberTable& table();
    automation::Variant cells(automation::InvokeKind kind, automation::Args args);

    automation::Ref<Application> app_;
    Workbook& book_;
    Sheet& sheet_;
    automation::Ref<RangeObject> range_;
};

}  // namespace spreadsheet
