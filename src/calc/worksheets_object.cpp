/*
 * Implements the collection of a workbook's sheets: lookup by number or name, the active sheet,
 * the count and adding a sheet. Small helpers reach the view, the sheet container and the names
 * through UNO, and the methods call them inside session().run(). Each method that yields a sheet
 * pairs it with the model and the name just read to build a new WorksheetObject. No list of sheets
 * is kept, so changes made in Calc show at the next call.
 */
#include "worksheets_object.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>

#include <vector>

#include "automation/translation.h"
#include "surface/binding.h"
#include "worksheet_object.h"

namespace calc {

using automation::makeRef;

namespace {
Reference<css::sheet::XSpreadsheetView> viewOf(const Reference<css::frame::XModel>& model) {
    // Throws when the document's controller is no spreadsheet view, so callers need no null check.
    return Reference<css::sheet::XSpreadsheetView>(controllerOf(model), UNO_QUERY_THROW);
}

Reference<css::container::XIndexAccess> sheetsOf(const Reference<css::frame::XModel>& model) {
    Reference<css::sheet::XSpreadsheetDocument> doc(model, UNO_QUERY_THROW);
    return Reference<css::container::XIndexAccess>(doc->getSheets(), UNO_QUERY_THROW);
}

std::string sheetName(const Reference<css::sheet::XSpreadsheet>& sheet) {
    return fromUno(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
}

// The stem of the workbook's numbered sheet names, "Sheet" of Calc's "Sheet1": added sheets
// follow it. "Hoja" when no sheet is so named.
std::string sheetNameStem(const Reference<css::container::XIndexAccess>& sheets) {
    for (sal_Int32 i = 0, n = sheets->getCount(); i < n; ++i) {
        const std::string name =
            sheetName(Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(i), UNO_QUERY_THROW));
        // The stem ends after the last character that is no digit. "Sheet12" gives 5 of 7
        // characters, so "Sheet"; "Data" gives 4 of 4 and has no number; "2024" has digits only,
        // where npos + 1 wraps to 0, and is passed over.
        const size_t digits = name.find_last_not_of("0123456789") + 1;
        if (digits > 0 && digits < name.size()) return name.substr(0, digits);
    }
    return std::string(surface::kSheetNameStem);
}
}  // namespace

const automation::MemberTable<WorksheetsObject>& WorksheetsObject::table() {
    using W = WorksheetsObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<WorksheetsObject>>({
            {.name = "Item", .get = &W::itemMember, .call = &W::itemMember},
            {.name = "Count", .get = &W::count, .call = &W::count},
            {.name = "Add", .call = &W::add},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kWorksheets, methods());
    static const automation::MemberTable<WorksheetsObject> t =
        surface::bind<decltype(methods)>(surface::kWorksheets);
    return t;
}

Variant WorksheetsObject::item(const AppRef& app, const Reference<css::frame::XModel>& model,
                               Args args, std::string_view member) {
    Session& s = app->session();
    // Sheets and names are fetched together in one run. The search below then works on this copy,
    // and the index it finds belongs to the same list.
    std::vector<std::pair<Reference<css::sheet::XSpreadsheet>, std::string>> all = s.run([&] {
        std::vector<std::pair<Reference<css::sheet::XSpreadsheet>, std::string>> sheets;
        Reference<css::container::XIndexAccess> index = sheetsOf(model);
        for (sal_Int32 i = 0, n = index->getCount(); i < n; ++i) {
            Reference<css::sheet::XSpreadsheet> sheet(index->getByIndex(i), UNO_QUERY_THROW);
            sheets.emplace_back(sheet, sheetName(sheet));
        }
        return sheets;
    });
    auto byName = [&](std::string_view name) {
        // Searches in sheet order; -1 says that no sheet has the name.
        for (size_t i = 0; i < all.size(); ++i)
            if (sameName(all[i].second, name)) return static_cast<int>(i);
        return -1;
    };
    int i = itemIndex(args, member, static_cast<int>(all.size()), byName,
                      EXCELDATOS_TR_NOOP("surface", "sheet"));
    return Variant(makeRef<WorksheetObject>(app, SheetRef{model, all[i].first}, all[i].second));
}

Variant WorksheetsObject::activeItem(const AppRef& app,
                                     const Reference<css::frame::XModel>& model) {
    Session& s = app->session();
    // Sheet and name are read in the same run, so the name belongs to the sheet returned even if
    // the user switches sheets right after.
    auto [sheet, name] = s.run([&] {
        Reference<css::sheet::XSpreadsheet> active = viewOf(model)->getActiveSheet();
        return std::make_pair(active, sheetName(active));
    });
    return Variant(makeRef<WorksheetObject>(app, SheetRef{model, sheet}, name));
}

Variant WorksheetsObject::itemMember(Args args, std::string_view member) {
    return item(app_, model_, args, member);
}

Variant WorksheetsObject::count(Args, std::string_view) {
    return app_->session().run([&] { return Variant(sheetsOf(model_)->getCount()); });
}

// Before (argument 1) or after (argument 2) a sheet of this workbook; neither: before the active
// sheet. The new sheet becomes the active one.
Variant WorksheetsObject::add(Args args, std::string_view) {
    // -1 stands for no sheet given; the active one is then looked up further down.
    int32_t position = -1;
    for (size_t i = 0; i < args.count; ++i) {
        // A skipped Before argument is passed over, so that After can be given alone.
        if (isMissing(args[i])) continue;
        auto* other = dynamic_cast<WorksheetObject*>(args[i].toObject().get());
        // Sheets are matched by their document's model: one from another workbook has a position
        // that means nothing here. The error names the argument counted from 1.
        if (!other || other->sheet().model.get() != model_.get())
            surface::notASheetOf(i + 1, app_->documentName(model_));
        // The argument's index doubles as the offset: for a sheet at position 2, Before (i = 0)
        // inserts at 2 and After (i = 1) at 3.
        position = other->sheetIndex() + static_cast<int32_t>(i);
        // The first sheet given decides; with both arguments, After is not looked at.
        break;
    }
    Session& s = app_->session();
    // Values queued so far are flushed before the sheets change.
    s.flush();
    auto [sheet, name] = s.run([&] {
        Reference<css::sheet::XSpreadsheetView> view = viewOf(model_);
        // Taking the active sheet's own position puts the new sheet before it.
        if (position < 0)
            position = Reference<css::sheet::XCellRangeAddressable>(view->getActiveSheet(),
                                                                    UNO_QUERY_THROW)
                           ->getRangeAddress()
                           .Sheet;
        Reference<css::sheet::XSpreadsheets> sheets =
            Reference<css::sheet::XSpreadsheetDocument>(model_, UNO_QUERY_THROW)->getSheets();
        Reference<css::container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
        const std::string stem = sheetNameStem(index);
        std::string name;
        // Starts one above the number of sheets and goes up past names in use. With three sheets n
        // begins at 4, and moves to 5 if that name is taken.
        for (int n = index->getCount() + 1;; ++n) {
            name = surface::sheetName(n, stem);
            if (!sheets->hasByName(toUno(name))) break;
        }
        // The sheet that was at this position and those behind it move back by one.
        sheets->insertNewByName(toUno(name), static_cast<sal_Int16>(position));
        // Inserting returns nothing, so the new sheet is fetched by its name.
        Reference<css::sheet::XSpreadsheet> added(sheets->getByName(toUno(name)), UNO_QUERY_THROW);
        // A further Add without arguments therefore lands before this sheet, not after it.
        view->setActiveSheet(added);
        return std::make_pair(added, name);
    });
    return Variant(makeRef<WorksheetObject>(app_, SheetRef{model_, sheet}, name));
}

}  // namespace calc
