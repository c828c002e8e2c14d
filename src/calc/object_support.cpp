#include "object_support.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XUnnamedDatabaseRanges.hpp>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "application.h"

namespace calc {

void fail(const std::string& message) {
    Session::fail(message);
}

void checkCell(int32_t row, int32_t col) {
    if (row < 1 || row > kMaxRows)
        fail("Row " + std::to_string(row) + " is outside the worksheet (1 to 1048576)");
    if (col < 1 || col > kMaxCols)
        fail("Column " + std::to_string(col) + " is outside the worksheet (1 to 16384)");
}

namespace {
std::string_view trimmed(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.remove_suffix(1);
    return name;
}

size_t utf16Length(std::string_view s) {
    return static_cast<size_t>(toUno(s).getLength());
}
}  // namespace

Reference<css::frame::XController> controllerOf(const Reference<css::frame::XModel>& model) {
    Reference<css::frame::XController> c = model->getCurrentController();
    if (!c.is())
        fail("The workbook '" +
             fromUno(Reference<css::frame::XTitle>(model, UNO_QUERY_THROW)->getTitle()) +
             "' has no window in LibreOffice Calc");
    return c;
}

void checkSheetName(std::string_view name) {
    std::string quoted = "'" + std::string(name) + "'";
    size_t n = utf16Length(name);
    if (n == 0) fail("A sheet name cannot be empty");
    if (n > 31) fail("The sheet name " + quoted + " is longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
        fail("The sheet name " + quoted + " contains one of the characters [ ] : * ? / \\");
    if (name.front() == '\'' || name.back() == '\'')
        fail("The sheet name " + quoted + " cannot start or end with an apostrophe");
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    if (a == b) return true;
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what) {
    automation::expectArgs(args, 1, 1, member);
    if (args[0].isString()) {
        int i = findByName(args[0].asString());
        if (i < 0)
            fail("Subscript out of range: there is no " + std::string(what) + " named '" +
                 args[0].asString() + "'");
        return i;
    }
    int32_t n = automation::intArg(args, 0, member);
    if (n < 1 || n > count)
        fail("Subscript out of range: there is no " + std::string(what) + " " + std::to_string(n) +
             " (there are " + std::to_string(count) + ")");
    return n - 1;
}

void queueValue(Application& app, const SheetRef& sheet, int32_t row, int32_t col,
                const Variant& value) {
    CellEdit edit;
    switch (value.type()) {
        case automation::VarType::Double:
        case automation::VarType::Date:
            if (!std::isfinite(value.asDouble()))
                fail(value.type() == automation::VarType::Date
                         ? "A cell cannot hold an undefined date"
                         : "A cell cannot hold an infinite or undefined number");
            break;
        case automation::VarType::Object:
            throw automation::AutomationError(automation::ErrorCode::TypeMismatch,
                                              "A cell cannot hold an automation object");
        default:
            break;
    }
    Session& s = app.session();
    CellEdit& cell = s.sheetBuffer(sheet.sheet, sheet.model).cell(row, col);
    cell.hasValue = true;
    cell.value = value;
    if (value.type() == automation::VarType::Date || value.type() == automation::VarType::Boolean) {
        cell.format.set |= Format::Number;
        cell.format.number =
            value.type() == automation::VarType::Date ? NumberKind::Date : NumberKind::Boolean;
    }
    s.queued();
}

Reference<css::beans::XPropertySet> filterOf(Application& app, const SheetRef& sheet,
                                             int32_t index) {
    Reference<css::beans::XPropertySet> doc(sheet.model, UNO_QUERY_THROW);
    Reference<css::sheet::XUnnamedDatabaseRanges> ranges(
        doc->getPropertyValue("UnnamedDatabaseRanges"), UNO_QUERY_THROW);
    if (!ranges->hasByTable(static_cast<sal_Int16>(index))) return {};
    return Reference<css::beans::XPropertySet>(ranges->getByTable(static_cast<sal_Int16>(index)),
                                               UNO_QUERY_THROW);
    (void)app;
}

bool filtered(const Reference<css::beans::XPropertySet>& range) {
    bool on = false;
    if (range.is()) range->getPropertyValue("AutoFilter") >>= on;
    return on;
}

}  // namespace calc
