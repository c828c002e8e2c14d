/*
 * Checks how the component starts or attaches to a spreadsheet application, what it reads on
 * connecting, and how it lets go again. A fake application writes each automation call into a
 * journal and a recording user interface notes the messages, so the tests compare exact call
 * sequences. The opening mode decides the way in; on the way out, quitting needs both an
 * application the component started and a mode that still says so. The fixture's connect helper
 * clears both records, so what follows it shows only the calls made after connecting.
 */
#include <gtest/gtest.h>

#include <functional>

#include "automation/error.h"
#include "component_fixture.h"

using namespace exceldatos;
using testing_support::ComponentTest;
using Lines = std::vector<std::string>;

namespace {

// The bytes C2 BF are ¿ in UTF-8. The literal is split because a hex escape takes in as many hex
// digits as follow, and the E of "Esta" is one.
const std::string kNotOpen =
    "Error.\xC2\xBF"
    "Esta abierto Excel?";

class Connection : public ComponentTest {};

// Without an application the setter has no effect and Visible reads false. Disconnecting and
// destroying a component that was never connected must not reach the application either.
TEST_F(Connection, NoCallWithoutConnection) {
    ed->SetVisible(true);
    EXPECT_FALSE(ed->Visible());
    ed->SetConnected(false);
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
    EXPECT_TRUE(ed->WorkBook().isNull());
    EXPECT_TRUE(ed->WorkSheet().isNull());
    ed.reset();
    EXPECT_TRUE(excel.journal->empty());
    EXPECT_TRUE(ui.empty());
}

TEST_F(Connection, NewExcelOpensThenRefreshes) {
    ed->Start()->SetX(3);
    ed->Start()->SetY(10);
    // Unlike the start cell of column 3, row 10, so the checks below can tell which of the two was
    // taken.
    excel.row = 7;
    excel.column = 2;
    ed->SetConnected(true);
    // After the two calls that open a workbook come the active book and sheet with their names,
    // then the count of workbooks and one name for each, here a single one, and last the active
    // cell. That cell is read even though the start cell is already set and wins.
    EXPECT_EQ(*excel.journal, (Lines{
                                  "app: get Workbooks()",
                                  "workbooks: call Add()",
                                  "app: get ActiveWorkbook()",
                                  "book1: get ActiveSheet()",
                                  "sheet1.1: get Name()",
                                  "book1: get Name()",
                                  "app: get Workbooks()",
                                  "workbooks: get Count()",
                                  "app: get Workbooks(1)",
                                  "book1: get Name()",
                                  "app: get ActiveCell()",
                                  "activecell: get Row()",
                                  "app: get ActiveCell()",
                                  "activecell: get Column()",
                              }));
    EXPECT_TRUE(ed->Connected());
    EXPECT_EQ(ed->BookName(), "Libro1");
    EXPECT_EQ(ed->SheetName(), "Hoja1");
    EXPECT_EQ(ed->Books().Items(), Lines{"Libro1"});
    EXPECT_EQ(ed->Start()->X(), 3);
    EXPECT_EQ(ed->Start()->Y(), 10);
    EXPECT_EQ(ed->CurrentCell()->X(), 3);
    EXPECT_EQ(ed->CurrentCell()->Y(), 10);
    EXPECT_TRUE(ui.empty());
}

// The same component runs through the three attaching modes, so each round must disconnect before
// the next one opens.
TEST_F(Connection, EachModeOpensItsWay) {
    struct Case {
        TExcelOpen mode;
        Lines opening;
    } cases[] = {
        {xoNewWorkBook, {"app: get Workbooks()", "workbooks: call Add()"}},
        {xoNewWorkSheet,
         {"app: get ActiveWorkbook()", "book1: get Worksheets()",
          "book1.worksheets: call Add(Null, Null)"}},
        {xoActiveSheet, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        excel.journal->clear();
        ed->SetFormaAper(c.mode);
        ed->SetConnected(true);
        ASSERT_TRUE(ed->Connected());
        Lines calls = *excel.journal;
        // Keeps the opening calls plus the first one of the refresh, which for xoActiveSheet is a
        // single line. If fewer calls were made, resize pads with empty strings and the comparison
        // fails instead of reading past the end.
        calls.resize(c.opening.size() + 1);
        Lines expected = c.opening;
        expected.push_back("app: get ActiveWorkbook()");
        EXPECT_EQ(calls, expected);
        // An application the component attached to is never closed.
        excel.journal->clear();
        ed->SetConnected(false);
        EXPECT_TRUE(excel.journal->empty());
        EXPECT_TRUE(ed->ExcelApp().isNull());
    }
}

TEST_F(Connection, DisconnectClosesStartedExcelAndKeepsNames) {
    connect(xoNewExcel);
    ed->SetConnected(false);
    // Alerts are switched off before Quit, so the application does not stop to ask about unsaved
    // workbooks. The order matters: after Quit the setting would come too late.
    EXPECT_EQ(*excel.journal, (Lines{"app: put DisplayAlerts(False)", "app: call Quit()"}));
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
    EXPECT_TRUE(ed->WorkBook().isNull());
    EXPECT_TRUE(ed->WorkSheet().isNull());
    // The names and the book list outlive the connection as the last values read, while the
    // automation references are dropped.
    EXPECT_EQ(ed->BookName(), "Libro1");
    EXPECT_EQ(ed->SheetName(), "Hoja1");
    EXPECT_EQ(ed->Books().Items(), Lines{"Libro1"});
    excel.journal->clear();
    ed.reset();
    EXPECT_TRUE(excel.journal->empty());
}

TEST_F(Connection, DestructionClosesOnlyAStartedExcel) {
    connect(xoNewExcel);
    ed.reset();
    // Unlike a disconnect, destruction turns alerts on before Quit, so the application may ask
    // about unsaved workbooks.
    EXPECT_EQ(*excel.journal, (Lines{"app: put DisplayAlerts(True)", "app: call Quit()"}));

    for (TExcelOpen mode : {xoNewWorkBook, xoNewWorkSheet, xoActiveSheet}) {
        ed = std::make_unique<TExceldatos>();
        connect(mode);
        ed.reset();
        EXPECT_TRUE(excel.journal->empty()) << mode;
    }
}

// The mode read at the time of closing does not make an attached application closable.
TEST_F(Connection, AttachedExcelSurvivesAModeChange) {
    connect(xoActiveSheet);
    ed->SetFormaAper(xoNewExcel);
    ed->SetConnected(false);
    EXPECT_TRUE(excel.journal->empty());

    // The same change of mode again, this time ending in destruction instead of a disconnect.
    connect(xoActiveSheet);
    ed->SetFormaAper(xoNewExcel);
    ed.reset();
    EXPECT_TRUE(excel.journal->empty());
}

// Started in xoNewExcel, then "Parámetros" switched to an attach mode: the mode at the time of
// closing says the user keeps the application, so each way of closing leaves it running, asks it
// nothing and lets go of it.
TEST_F(Connection, StartedExcelIsLeftRunningOnceFormaAperAttaches) {
    // Each case pairs a way of closing with the text that names the failure. The closing function
    // takes the owning pointer by reference, as two of them destroy the component themselves.
    const struct {
        const char* fault;
        std::function<void(std::unique_ptr<TExceldatos>&)> close;
    } cases[] = {
        {"Desconectar quit it with DisplayAlerts off",
         [](std::unique_ptr<TExceldatos>& ed) {
             ed->SetConnected(false);
             EXPECT_FALSE(ed->Connected());
             EXPECT_TRUE(ed->ExcelApp().isNull());
             ed.reset();
         }},
        {"closing the window quit it",
         [](std::unique_ptr<TExceldatos>& ed) { EXPECT_TRUE(ed->CloseExcel()); }},
        {"destruction quit it", [](std::unique_ptr<TExceldatos>& ed) { ed.reset(); }},
    };
    for (const auto& c : cases) {
        for (TExcelOpen mode : {xoNewWorkBook, xoNewWorkSheet, xoActiveSheet}) {
            SCOPED_TRACE(std::string(c.fault) + ", mode " + std::to_string(mode));
            ed = std::make_unique<TExceldatos>();
            ed->SetUi(std::make_unique<testing_support::RecordingUi>(ui));
            connect(xoNewExcel);
            ed->SetFormaAper(mode);
            c.close(ed);
            // CloseExcel leaves the component alive, so it is destroyed here to show that this
            // adds no call either. After the other two cases the pointer is already empty and the
            // reset does nothing.
            ed.reset();
            // The streamed text is evaluated only when the check fails, and then the journal has a
            // first entry.
            EXPECT_TRUE(excel.journal->empty()) << excel.journal->front();
        }
    }
}

// The error from Quit has to stay inside the destructor, since an exception leaving one normally
// ends the program. An explicit disconnect does pass it on.
TEST_F(Connection, DestructionSurvivesAnExcelThatNoLongerAnswers) {
    connect(xoNewExcel);
    excel.app->fail("Quit", "the application has ended");
    EXPECT_NO_THROW(ed.reset());
}

// Closing the host's window asks the started application to quit; a "Cancelar" there must keep
// the component (and the host) running rather than lose the user's workbooks.
TEST_F(Connection, CloseExcelReportsAQuitTheUserCancelled) {
    // Only an answer of False counts as a refusal. True, an empty answer and a Disconnected error
    // all mean the application is gone, so CloseExcel returns true and the references are dropped.
    const struct {
        const char* quit;
        automation::Variant answer;
        bool ended;  // Quit throws: the application had already ended
        bool closed;
    } cases[] = {{"cancelled", automation::Variant(false), false, false},
                 {"ended", automation::Variant(true), false, true},
                 {"answers nothing", automation::Variant(), false, true},
                 {"already ended", automation::Variant(), true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quit);
        ed = std::make_unique<TExceldatos>();
        connect(xoNewExcel);
        excel.app->handle("Quit", [&c](automation::InvokeKind, automation::Args) {
            if (c.ended)
                throw automation::AutomationError(automation::ErrorCode::Disconnected, "gone");
            return c.answer;
        });
        EXPECT_EQ(ed->CloseExcel(), c.closed);
        EXPECT_EQ(*excel.journal, (Lines{"app: put DisplayAlerts(True)", "app: call Quit()"}));
        EXPECT_EQ(ed->Connected(), !c.closed);
        EXPECT_EQ(ed->ExcelApp().isNull(), c.closed);
        // Cleared here so that the count at the end of the round covers destruction alone.
        excel.journal->clear();
        // Replaces the handler, so after a cancelled close the Quit repeated by destruction gets a
        // plain empty answer.
        excel.app->answer("Quit", automation::Variant());
        ed.reset();
        // Closed: destruction has nothing left to do; cancelled: it asks again.
        EXPECT_EQ(excel.journal->size(), c.closed ? 0u : 2u);
    }
}

TEST_F(Connection, CloseExcelLeavesAnAttachedExcelAndPassesOtherErrorsOn) {
    connect(xoActiveSheet);
    EXPECT_TRUE(ed->CloseExcel());
    EXPECT_TRUE(excel.journal->empty());

    ed = std::make_unique<TExceldatos>();
    connect(xoNewExcel);
    // A general failure, not the Disconnected error that means the application has ended. It
    // reaches the caller, and the component stays connected so that closing can be tried again.
    excel.app->fail("Quit", "the file could not be saved");
    EXPECT_THROW(ed->CloseExcel(), automation::AutomationError);
    EXPECT_TRUE(ed->Connected());
    excel.app->answer("Quit", automation::Variant());
}

TEST_F(Connection, FailedOpenings) {
    // Nothing can be started.
    automation::unregisterClass("Excel.Application");
    // No mode has been set, so this goes through the default one, which starts an application and
    // therefore needs the registered class.
    ed->SetConnected(true);
    EXPECT_EQ(ui, Lines{"message No se puede abrir Excel"});
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
    EXPECT_EQ(ed->LastMessage(), "No se puede abrir Excel");
    // The user sees the short message; the detail, with the class that could not be created, is
    // kept in LastError.
    EXPECT_NE(ed->LastError().find("Excel.Application"), std::string::npos) << ed->LastError();

    // Nothing runs.
    ui.clear();
    // With the running instance withdrawn there is nothing to attach to, which gives a different
    // message from a failed start.
    automation::revokeActiveObject("Excel.Application", excel.app.get());
    ed->SetFormaAper(xoActiveSheet);
    ed->SetConnected(true);
    EXPECT_EQ(ui, Lines{"message " + kNotOpen});
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(excel.journal->empty());
}

// A running application that refuses the new workbook is let go of, not closed.
TEST_F(Connection, AttachedExcelIsNotClosedWhenOpeningFails) {
    excel.workbooks->fail("Add", "no more workbooks");
    ed->SetFormaAper(xoNewWorkBook);
    ed->SetConnected(true);
    // The journal ends at the refused Add. A Quit after it would close an application that belongs
    // to the user.
    EXPECT_EQ(*excel.journal, (Lines{"app: get Workbooks()", "workbooks: call Add()"}));
    EXPECT_EQ(ui, Lines{"message " + kNotOpen});
    EXPECT_EQ(ed->LastError(), "no more workbooks");
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
}

// Attaching fails while the application of an earlier connection, started by the component,
// is held: that one is closed.
TEST_F(Connection, FailedAttachClosesTheStartedExcelHeld) {
    connect(xoNewExcel);
    // Only the lookup of a running instance fails from here on. The application held from the
    // first connection still answers, so it can be told to quit.
    automation::revokeActiveObject("Excel.Application", excel.app.get());
    ed->SetFormaAper(xoActiveSheet);
    ed->SetConnected(true);
    EXPECT_EQ(*excel.journal, (Lines{"app: put DisplayAlerts(False)", "app: call Quit()"}));
    EXPECT_EQ(ui, Lines{"message " + kNotOpen});
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
}

// The references are released even though Quit throws, so the caller gets the error and finds a
// component that is already disconnected.
TEST_F(Connection, QuitFailingOnDisconnectReachesTheCaller) {
    connect(xoNewExcel);
    excel.app->fail("Quit", "the application has ended");
    EXPECT_THROW(ed->SetConnected(false), automation::AutomationError);
    EXPECT_FALSE(ed->Connected());
    EXPECT_TRUE(ed->ExcelApp().isNull());
    EXPECT_TRUE(ed->WorkBook().isNull());
}

TEST_F(Connection, BeforeConnectCanCancel) {
    int raised = 0;
    ed->OnBeforeConnect = [&](QObject* sender, bool& cancel) {
        EXPECT_EQ(sender, ed.get());
        EXPECT_FALSE(cancel);
        ++raised;
        cancel = true;
    };
    ed->SetConnected(true);
    EXPECT_FALSE(ed->Connected());
    // The helper asserts that the connection succeeds, so the cancelling handler has to go first.
    ed->OnBeforeConnect.clear();
    connect(xoActiveSheet);
    ed->OnBeforeConnect = [&](QObject*, bool& cancel) {
        ++raised;
        cancel = true;
    };
    // Cancelling while already connected keeps the existing connection; it does not end it.
    ed->SetConnected(true);
    EXPECT_TRUE(ed->Connected());
    ed->SetConnected(false);  // not raised on a disconnect
    // One for each attempt to connect with a handler set; the disconnect in between adds none.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(excel.journal->empty());
    EXPECT_TRUE(ui.empty());
}

TEST_F(Connection, StartTakesTheActiveCellOnce) {
    // A start coordinate of -1 stands for "not set" and is filled from the active cell on
    // connecting. Once filled with column 2, row 7, it no longer follows the active cell.
    ed->Start()->SetX(-1);
    ed->Start()->SetY(-1);
    excel.column = 2;
    excel.row = 7;
    connect(xoActiveSheet);
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{2, 7}));
    EXPECT_EQ((std::pair{ed->CurrentCell()->X(), ed->CurrentCell()->Y()}), (std::pair{2, 7}));
    excel.column = 5;
    excel.row = 9;
    connect(xoActiveSheet);
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{2, 7}));

    // The two coordinates are filled separately: column -1 becomes the active column 5, while the
    // given row 5 stays although the active row is 9.
    ed->Start()->SetX(-1);
    ed->Start()->SetY(5);
    connect(xoActiveSheet);
    EXPECT_EQ((std::pair{ed->Start()->X(), ed->Start()->Y()}), (std::pair{5, 5}));
}

// The attach itself works and only the reading that follows fails. So the error goes to the caller
// instead of the user interface, and the component stays connected without a workbook.
TEST_F(Connection, NoActiveWorkbookIsAnErrorForTheCaller) {
    excel.activeBook = -1;
    ed->SetFormaAper(xoActiveSheet);
    try {
        ed->SetConnected(true);
        FAIL() << "no error";
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("active workbook"), std::string::npos);
    }
    EXPECT_TRUE(ed->Connected());
    EXPECT_TRUE(ed->WorkBook().isNull());
    EXPECT_TRUE(ui.empty());
}

// The second name begins with a space, which must come through unchanged in the book list.
class ThreeBooks : public ComponentTest {
  protected:
    ThreeBooks()
        : ComponentTest({{"Libro1", {"Hoja1"}}, {" Libro2", {"Hoja1"}}, {"Datos", {"A"}}}) {}
};

TEST_F(ThreeBooks, BooksInOrderUntrimmed) {
    // Counted from 0, so this is the third workbook, Datos. The book list keeps the application's
    // order whichever one is active.
    excel.activeBook = 2;
    connect(xoActiveSheet);
    EXPECT_EQ(ed->Books().Items(), (Lines{"Libro1", " Libro2", "Datos"}));
    EXPECT_EQ(ed->BookName(), "Datos");
    EXPECT_EQ(ed->SheetName(), "A");
}

}  // namespace
