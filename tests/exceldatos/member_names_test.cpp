/*
 * Checks the member names that the component uses against two sources: the declarations of the
 * surface and the live objects of the registered application. One object of each kind is obtained,
 * its class name confirmed, and then each listed name is looked up in both. A size check guards
 * the lists themselves, since a name left out of its list would never be tested.
 */
#include <gtest/gtest.h>

#include "exceldatos/excel.h"
#include "spreadsheet/application.h"
#include "surface/members.h"
#include "surface/rules.h"

namespace excel = exceldatos::excel;
using automation::Variant;

namespace {

// Every name of a members struct was declared through listed(), so the list is complete.
bool declares(const surface::ObjectDecl& decl, std::string_view name) {
    // Names are compared without regard to ASCII case.
    for (const surface::MemberDecl& m : decl.members)
        if (automation::asciiUpper(m.name) == automation::asciiUpper(name)) return true;
    return false;
}

// Compares the size of the struct with that of its base plus one Name per listed entry. With five
// Name fields and four listed, the struct is one Name too large and the result is false. This
// holds only while the structs contain nothing but Name fields.
template <class Members>
bool listsAllItsNames(const Members& members) {
    const auto count = static_cast<size_t>(members.end() - members.begin());
    return sizeof(Members) == sizeof(excel::MemberNames) + count * sizeof(automation::Name);
}

// Every provider binds the surface's declarations: a name the surface declares for a kind of
// object is a name every provider answers.
TEST(ClientMemberNames, EachResolvesOnTheKindOfObjectItIsCalledOn) {
    spreadsheet::registerApplication();
    Variant app = excel::CreateApplication();
    // The added workbook supplies the active sheet, cell and window that the table below takes its
    // objects from.
    Variant book = app.get("Workbooks").call("Add");
    Variant cell = book.get("ActiveSheet").get("Cells", 1, 1);
    struct Kind {
        const char* className;
        Variant object;
        const excel::MemberNames& names;
        // Worked out while the table is built, because sizeof needs the concrete struct type and
        // names refers to the base.
        bool complete;
    };
    const Kind kinds[] = {
        {"Application", app, excel::Application, listsAllItsNames(excel::Application)},
        {"Workbooks", app.get("Workbooks"), excel::Workbooks, listsAllItsNames(excel::Workbooks)},
        {"Workbook", book, excel::Workbook, listsAllItsNames(excel::Workbook)},
        {"Sheets", book.get("Worksheets"), excel::Worksheets, listsAllItsNames(excel::Worksheets)},
        {"Window", app.get("Windows", 1), excel::Window, listsAllItsNames(excel::Window)},
        {"Worksheet", book.get("ActiveSheet"), excel::Worksheet,
         listsAllItsNames(excel::Worksheet)},
        {"Range", cell, excel::Range, listsAllItsNames(excel::Range)},
        {"Font", cell.get("Font"), excel::Font, listsAllItsNames(excel::Font)},
        {"Border", cell.get("Borders", excel::xlEdgeBottom), excel::Border,
         listsAllItsNames(excel::Border)},
        {"Interior", cell.get("Interior"), excel::Interior, listsAllItsNames(excel::Interior)},
    };
    for (const Kind& k : kinds) {
        const automation::Object& object = *k.object.toObject();
        ASSERT_EQ(object.className(), k.className);
        EXPECT_TRUE(k.complete) << k.className << ": a name is not listed";
        // An empty list would let the loop below pass without checking anything.
        EXPECT_NE(k.names.begin(), k.names.end()) << k.className;
        const surface::ObjectDecl* decl = surface::objectNamed(k.className);
        ASSERT_NE(decl, nullptr) << k.className;
        for (std::string_view name : k.names) {
            EXPECT_TRUE(declares(*decl, name))
                << "the surface declares no member '" << name << "' of " << k.className;
            EXPECT_NE(object.memberId(name), automation::kUnknownMember)
                << k.className << " has no member '" << name << "'";
        }
    }
    // Turned off before Quit so that the unsaved workbook raises no question.
    app.put("DisplayAlerts", false);
    app.call("Quit");
}

// The component cuts the names of continued sheets to the length every provider accepts.
TEST(ClientMemberNames, SheetNameLimitIsTheSurfaces) {
    // The component has its own constant for this limit; the test fails if the two drift apart.
    EXPECT_EQ(static_cast<size_t>(excel::kMaxSheetNameLength), surface::kMaxSheetNameLength);
}

}  // namespace
