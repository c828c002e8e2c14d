#pragma once

#include <com/sun/star/frame/XController.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/member_table.h"
#include "automation/variant.h"
#include "surface/cell_address.h"
#include "surface/rules.h"
#include "uno.h"

namespace calc {

class Application;
using AppRef = automation::Ref<Application>;
using automation::Args;
using automation::Variant;

// The rules of every provider, as the Calc provider names them.
using surface::checkCell;
using surface::checkSheetName;
using surface::columnName;
using surface::fail;
using surface::isMissing;
using surface::itemIndex;
using surface::kMaxCols;
using surface::kMaxRows;
using surface::nothing;
using surface::parseArea;
using surface::sameName;

// A sheet of a spreadsheet document.
struct SheetRef {
    Reference<css::frame::XModel> model;
    Reference<css::sheet::XSpreadsheet> sheet;
};

// Writes one value into the queue of puts of a cell.
void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value);
// The auto filter of a sheet (by index) of a document; null when it has none.
Reference<css::beans::XPropertySet> filterOf(const SheetRef& sheet, int32_t index);
// Whether the auto filter `range` is on.
bool filtered(const Reference<css::beans::XPropertySet>& range);

// The controller of the window of a document; AutomationError when it has none.
Reference<css::frame::XController> controllerOf(const Reference<css::frame::XModel>& model);

}  // namespace calc
