/*
 * Helpers shared by the Calc objects: finding a document's controller, putting one value into the
 * queue, and looking up a sheet's autofilter. queueValue() only touches the session's buffer and
 * leaves the sending to a later flush, whereas the others call Calc at once.
 */
#include "object_support.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "application.h"
#include "automation/translation.h"

namespace calc {

Reference<css::frame::XController> controllerOf(const Reference<css::frame::XModel>& model) {
    Reference<css::frame::XController> c = model->getCurrentController();
    if (!c.is())
        fail(automation::arg(
            EXCELDATOS_TR("calc", "The workbook '%1' has no window in LibreOffice Calc"),
            {fromUno(Reference<css::frame::XTitle>(model, UNO_QUERY_THROW)->getTitle())}));
    return c;
}

void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value) {
    CellEdit edit;
    switch (value.type()) {
        case automation::VarType::Double:
        case automation::VarType::Date:
            // Checked before the cell is looked up in the buffer, so an infinite or NaN number
            // leaves nothing queued.
            if (!std::isfinite(value.asDouble()))
                surface::notFinite(value.type() == automation::VarType::Date);
            break;
        case automation::VarType::Object:
            surface::objectInCell();
        default:
            break;
    }
    Session& s = app.session();
    CellEdit& cell = s.sheetBuffer(sheet.sheet, sheet.model).cell(row, col);
    cell.hasValue = true;
    cell.value = value;
    // Calc stores dates and booleans as plain numbers, so the cell also needs a format to show
    // them as such. Other types leave the cell's number format alone.
    if (value.type() == automation::VarType::Date || value.type() == automation::VarType::Boolean) {
        cell.format.set |= Format::Number;
        cell.format.number =
            value.type() == automation::VarType::Date ? NumberKind::Date : NumberKind::Boolean;
    }
    s.queued();
}

Reference<css::beans::XPropertySet> filterOf(const SheetRef& sheet, int32_t index) {
    Reference<css::beans::XPropertySet> doc(sheet.model, UNO_QUERY_THROW);
    Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
        doc->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
    // Asked first because a sheet without such a range is an ordinary case, answered with null.
    if (!ranges->hasByTable(static_cast<sal_Int16>(index))) return {};
    return Reference<css::beans::XPropertySet>(ranges->getByTable(static_cast<sal_Int16>(index)),
                                               UNO_QUERY_THROW);
}

bool filtered(const Reference<css::beans::XPropertySet>& range) {
    bool on = false;
    // Takes the null that filterOf() may return and answers false for it.
    if (range.is()) range->getPropertyValue("AutoFilter") >>= on;
    return on;
}

}  // namespace calc
