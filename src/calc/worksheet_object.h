/*
 * Declares the automation object for one worksheet. It is built from the application, a sheet
 * reference that pairs the document's model with the sheet, and the name the creator has already
 * read. Availability is checked against the document's model, not the single sheet. The name with
 * its read time and the reusable cell object are the only state that changes after construction.
 */
#pragma once

#include <chrono>

#include "application.h"
#include "range_object.h"

namespace calc {

class WorksheetObject : public automation::TableObject<WorksheetObject> {
  public:
    WorksheetObject(AppRef app, SheetRef sheet, std::string name)
        : TableObject(table()),
          app_(std::move(app)),
          sheet_(std::move(sheet)),
          name_(std::move(name)) {}
    ~WorksheetObject() override;
    std::string className() const override { return "Worksheet"; }
    void checkAvailable() { app_->checkDocument(sheet_.model); }
    const SheetRef& sheet() const { return sheet_; }
    int32_t sheetIndex();

  private:
    static const automation::MemberTable<WorksheetObject>& table();
    Variant name(Args, std::string_view);
    void rename(Args args, std::string_view member);
    Variant cells(Args args, std::string_view member);
    void setCell(Args args, std::string_view member);
    Variant activate(Args, std::string_view);
    Variant index(Args, std::string_view);
    Variant range(Args args, std::string_view member);
    Variant columns(Args args, std::string_view member);
    Variant rows(Args args, std::string_view member);
    Variant autoFilterMode(Args, std::string_view);
    void setAutoFilterMode(Args args, std::string_view member);
    struct Area {
        // First row and column, then last row and column, all counted from 1 and inclusive.
        int32_t r1, c1, r2, c2;
    };
    Area areaArg(const Args& args, size_t i, std::string_view member);

    AppRef app_;
    SheetRef sheet_;
    std::string name_;  // as last read or written here
    // Starts at the clock's zero, so the first name() normally reads Calc even though the
    // constructor was given a name.
    std::chrono::steady_clock::time_point nameRead_{};
    automation::Ref<RangeObject> cell_;  // moved from cell to cell while nobody else holds it
};

}  // namespace calc
