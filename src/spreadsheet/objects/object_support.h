#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "automation/member_table.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"

namespace spreadsheet {

// A cell of a sheet, as the range, font, interior and border objects address it.
struct CellRef {
    automation::Ref<Application> app;
    Workbook* book;
    Sheet* sheet;
    int32_t row;
    int32_t col;

    void check() const { app->checkBook(*book); }
    void set(StyleProp prop, uint32_t value) const {
        book->setStyleProp(*sheet, row, col, prop, value);
    }
    const CellStyle& style() const { return book->cellStyle(*sheet, row, col); }
};

// An object variant that holds no object ("Nothing").
inline automation::Variant nothing() {
    return automation::Variant(automation::ObjectRef());
}
inline bool isMissing(const automation::Variant& v) {
    return v.isEmpty() || v.isNull();
}

// The 0-based position of the item that argument 0 names: a number counted from 1, or a name
// that findByName looks up (-1 when none). Throws "Subscript out of range" otherwise.
int itemIndex(const automation::Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what);

}  // namespace spreadsheet
