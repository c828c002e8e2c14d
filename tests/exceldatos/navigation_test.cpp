/*
 * Tests how the component lists and selects workbooks and sheets, against a fake Excel that
 * journals the calls made to it. The tests set the state of the fake, such as its active book or
 * cell, call the component, and then compare its names and objects with the journal. Connecting
 * comes first in all but the first test, which shows that nothing happens without it.
 */
#include <gtest/gtest.h>

#include "automation/error.h"
#include "component_fixture.h"

using namespace exceldatos;
using testing_support::ComponentTest;
using Lines = std::vector<std::string>;

namespace {

class Navigation : public ComponentTest {
  protected:
    // The names differ by case, outer blanks or a non-ASCII letter to exercise the matching. The
    // literal is split after \x91 because the following "a" would be read as another hex digit.
    Navigation()
        : ComponentTest({{"Libro1", {"Hoja1", " Datos"}},
                         {" Informe ", {"Hoja1"}},
                         {"\xC3\x91"
                          "andu",
                          {"Hoja1"}},
                         {"LIBRO1", {"Hoja1", "Hoja2"}}}) {}
};

TEST_F(Navigation, NothingBeforeAConnection) {
    EXPECT_TRUE(ed->GetSheets().Items().empty());
    EXPECT_TRUE(ed->GetBooks().Items().empty());
    ed->SelectBook("Libro1");
    ed->SelectSheet("Hoja1");
    EXPECT_TRUE(excel.journal->empty());
    EXPECT_TRUE(ed->BookName().empty());
}

// The objects are released, but the book and sheet names stay.
TEST_F(Navigation, GetBooksWhileDisconnectedDropsTheObjects) {
    connect(xoActiveSheet);
    ed->SetConnected(false);
    EXPECT_TRUE(ed->GetBooks().Items().empty());
    EXPECT_TRUE(ed->ExcelApp().isNull());
    EXPECT_TRUE(ed->WorkSheet().isNull());
    EXPECT_EQ(ed->BookName(), "Libro1");
    EXPECT_EQ(ed->SheetName(), "Hoja1");
}

TEST_F(Navigation, ListsBooksUntrimmedAndSheetsTrimmed) {
    connect(xoActiveSheet);
    // GetBooks() also takes the active book as the current one, so index 1 gives the name "
    // Informe " with its blanks.
    excel.activeBook = 1;
    EXPECT_EQ(ed->GetBooks().Items(), (Lines{"Libro1", " Informe ",
                                             "\xC3\x91"
                                             "andu",
                                             "LIBRO1"}));
    EXPECT_EQ(ed->BookName(), " Informe ");
    excel.activeBook = 0;
    // Makes Libro1 current again, so that GetSheets() lists its sheets, where " Datos" comes back
    // as "Datos".
    ed->GetBooks();
    EXPECT_EQ(ed->GetSheets().Items(), (Lines{"Hoja1", "Datos"}));
}

TEST_F(Navigation, BookNamesMatchAsciiCaseAndBlanksOnly) {
    connect(xoActiveSheet);
    struct Case {
        const char* given;
        bool matches;
    } cases[] = {{"  informe\t", true},
                 {"INFORME", true},
                 {"\xC3\xB1"
                  "andu",
                  false},
                 {"Informe2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        excel.journal->clear();
        const std::string before = ed->BookName();
        ed->SelectBook(c.given);
        // On a match the component keeps the text as given, not the name in the list, and asks for
        // the window with that same text.
        EXPECT_EQ(ed->BookName(), c.matches ? c.given : before);
        EXPECT_EQ(excel.calls("app: get Windows").size(), c.matches ? 1u : 0u);
        if (c.matches) {
            EXPECT_EQ(excel.calls("app: get Windows")[0],
                      "app: get Windows(" + std::string(c.given) + ")");
        }
    }
}

TEST_F(Navigation, LastMatchingBookWinsFirstMatchingSheetWins) {
    connect(xoActiveSheet);
    ed->SelectBook("libro1");
    // "libro1" matches the books at 0 and 3, and the last one wins. The journal counts from 1, so
    // book(3) appears there as book4.
    EXPECT_EQ(ed->WorkBook().toObject().get(), excel.book(3).obj.get());
    EXPECT_EQ(ed->BookName(), "libro1");

    ed->SelectSheet(" hoja2 ");
    EXPECT_EQ(ed->WorkSheet().toObject().get(), excel.sheet(3, 1).get());
    EXPECT_EQ(ed->SheetName(), " hoja2 ");
    EXPECT_EQ(excel.calls("book4: get Sheets"), (Lines{"book4: get Sheets( hoja2 )"}));

    excel.journal->clear();
    ed->SelectSheet("nada");
    EXPECT_EQ(ed->SheetName(), " hoja2 ");
    EXPECT_TRUE(excel.calls("book4: get Sheets").empty());
}

// A start coordinate of -1 stands for the active cell and is replaced once by its real value.
// After SelectBook, Start holds 3 and 8, so moving the active column to 9 no longer affects it,
// and SelectSheet puts CurrentCell back to Start, dropping the 99.
TEST_F(Navigation, SelectionResolvesStartOnce) {
    ed->Start()->SetX(-1);
    ed->Start()->SetY(10);
    connect(xoActiveSheet);  // the refresh resolves the column
    ed->Start()->SetX(-1);
    ed->Start()->SetY(-1);
    excel.column = 3;
    excel.row = 8;
    ed->SelectBook("Libro1");
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{3, 8}));
    ed->CurrentCell()->SetY(99);
    excel.column = 9;
    ed->SelectSheet("Hoja1");
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{3, 8}));
    EXPECT_EQ((std::pair{ed->CurrentCell()->X(), ed->CurrentCell()->Y()}), (std::pair{3, 8}));
}

TEST_F(Navigation, GetBooksWithoutActiveWorkbookFails) {
    connect(xoActiveSheet);
    excel.activeBook = -1;
    EXPECT_THROW(ed->GetBooks(), automation::AutomationError);
    // The workbook of the earlier connection must not remain after the failure.
    EXPECT_TRUE(ed->WorkBook().isNull());
}

}  // namespace
