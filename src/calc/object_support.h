#pragma once

#include <com/sun/star/frame/XController.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/cell_address.h"
#include "automation/member_table.h"
#include "automation/variant.h"
#include "uno.h"

namespace calc {

class Application;
using AppRef = automation::Ref<Application>;
using automation::Args;
using automation::Variant;

[[noreturn]] void fail(const std::string& message);
inline Variant nothing() {
    return Variant(automation::ObjectRef());
}
inline bool isMissing(const Variant& v) {
    return v.isEmpty() || v.isNull();
}

using automation::kMaxCols;
using automation::kMaxRows;
void checkCell(int32_t row, int32_t col);
// Names compare as the in-process spreadsheet compares them: without the characters of code 32
// or below around them, and without regard to case.
bool sameName(std::string_view a, std::string_view b);
// Throws an AutomationError naming what makes `name` no sheet name.
void checkSheetName(std::string_view name);
using automation::columnName;
using automation::parseArea;

// A sheet of a spreadsheet document.
struct SheetRef {
    Reference<css::frame::XModel> model;
    Reference<css::sheet::XSpreadsheet> sheet;
};

// Writes one value into the queue of puts of a cell.
void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value);
// The auto filter of a sheet (by index) of a document; null when it has none.
Reference<css::beans::XPropertySet> filterOf(Application& app, const SheetRef& sheet,
                                             int32_t index);
// Whether the auto filter `range` is on.
bool filtered(const Reference<css::beans::XPropertySet>& range);

// The controller of the window of a document; AutomationError when it has none.
Reference<css::frame::XController> controllerOf(const Reference<css::frame::XModel>& model);

// The 0-based position of the item argument 0 names: a number counted from 1, or a name.
int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what);

}  // namespace calc
