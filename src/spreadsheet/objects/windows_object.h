#pragma once

#include "objects/object_support.h"

namespace spreadsheet {

// The windows of the application, one per open workbook, by number or by caption.
class WindowsObject : public automation::TableObject {
  public:
    explicit WindowsObject(automation::Ref<Application> app)
        : TableObject(table()), app_(std::move(app)) {}
    std::string className() const override { return "Windows"; }
    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               automation::Args args) override;

    static automation::Variant item(const automation::Ref<Application>& app, automation::Args args);

  private:
    enum Member { Item, Count };
    static const automation::MemberTable& table();

    automation::Ref<Application> app_;
};

}  // namespace spreadsheet
