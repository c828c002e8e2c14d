/*
 * Exercises how application instances and their workbooks start, end and are saved, calling them
 * through Variant and asking the model whether the application still runs. The fixture supplies
 * app, an instance that is already the active object, so two tests quit it first to study another
 * one alone. Prompts and warnings arrive through handlers set by free functions in spreadsheet,
 * which a test installs before the Quit, Close or SaveAs that needs them. Refusals are checked by
 * their error and often also by what they must leave untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include "app_fixture.h"

using automation::AutomationError;
using automation::ErrorCode;
using automation::Variant;
using spreadsheet::SaveAnswer;

namespace {

class Lifecycle : public testing_support::AppFixture {
  protected:
    // Replaces the save prompt with one that records the workbooks asked about.
    void answer(SaveAnswer a) {
        // The handler captures this and writes to asked, so it is meant to run only while the
        // fixture object lives. A later call to answer replaces the handler but keeps the names
        // already recorded.
        spreadsheet::setSavePrompt([this, a](const std::string& book) {
            asked.push_back(book);
            return a;
        });
    }
    std::vector<std::string> asked;
};

TEST_F(Lifecycle, TheLatestInstanceIsTheRunningOneUntilItEnds) {
    EXPECT_EQ(automation::getActiveObject("Excel.Application"), app.toObject());
    // The lower-case name creates the same kind of object: names are matched without regard to
    // case.
    Variant second = automation::createObject("excel.application");
    EXPECT_EQ(automation::getActiveObject("Excel.Application"), second.toObject());
    second.call("Quit");
    // The lookup falls back to the earlier instance, which was still running behind the second
    // one.
    EXPECT_EQ(automation::getActiveObject("Excel.Application"), app.toObject());
}

TEST_F(Lifecycle, AnInvisibleInstanceNobodyHoldsEndsByItself) {
    // The fixture's instance has to go first, or the lookup at the end would find it instead of
    // failing.
    app.call("Quit");
    {
        Variant lone = automation::createObject("Excel.Application");
        // The added workbook does not keep its application alive: once lone goes out of scope, the
        // instance ends.
        lone.get("Workbooks").call("Add");
    }
    EXPECT_EQ(errorOf([] { automation::getActiveObject("Excel.Application"); }),
              ErrorCode::OperationUnavailable);
}

TEST_F(Lifecycle, AVisibleInstanceStaysUntilHiddenAgain) {
    app.call("Quit");
    {
        Variant shown = automation::createObject("Excel.Application");
        shown.put("Visible", true);  // stored only, without widgets
    }
    // The only earlier reference is gone, so being visible is what kept this instance running. The
    // lookup yields a new reference to it.
    Variant again = automation::getActiveObject("Excel.Application");
    EXPECT_TRUE(again.get("Visible").toBool());
    again.put("Visible", false);
    // Hiding alone does not end the instance while this reference holds it; dropping the reference
    // after hiding does.
    again = Variant();
    EXPECT_THROW(automation::getActiveObject("Excel.Application"), AutomationError);
}

TEST_F(Lifecycle, EveryObjectIsDisconnectedAfterQuit) {
    Variant ws = addBook();
    Variant wb = app.get("ActiveWorkbook");
    Variant cell = ws.get("Cells", 1, 1);
    Variant font = cell.get("Font");
    Variant books = app.get("Workbooks");
    ws.put("Cells", 1, 1, "sin guardar");
    app.put("DisplayAlerts", false);
    // Cancel would keep the application running if the prompt were shown, so the checks below also
    // prove that it was not.
    answer(SaveAnswer::Cancel);
    app.call("Quit");
    EXPECT_TRUE(asked.empty());  // no alerts: closes without asking
    EXPECT_FALSE(model().running());
    EXPECT_THROW(automation::getActiveObject("Excel.Application"), AutomationError);
    // These objects were all obtained before the quit. A second Quit is an error too, not a call
    // without effect.
    const std::function<void()> calls[] = {
        [&] { app.get("Workbooks"); }, [&] { app.call("Quit"); },
        [&] { wb.get("Name"); },       [&] { ws.put("Cells", 1, 1, "x"); },
        [&] { cell.get("Row"); },      [&] { font.put("Bold", true); },
        [&] { books.get("Count"); },   [&] { app.put("Visible", true); },
    };
    for (const auto& call : calls) EXPECT_EQ(errorOf(call), ErrorCode::Disconnected);
}

TEST_F(Lifecycle, QuitAsksAboutEachUnsavedWorkbook) {
    addBook().put("Cells", 1, 1, 1);
    addBook();  // unchanged: not asked about
    answer(SaveAnswer::Cancel);
    app.call("Quit");
    // Only the workbook with a written cell is asked about. This is checked before the second
    // Quit, which asks again and would add another "Libro1".
    EXPECT_EQ(asked, std::vector<std::string>{"Libro1"});
    EXPECT_TRUE(model().running());

    answer(SaveAnswer::DontSave);
    app.call("Quit");
    EXPECT_FALSE(model().running());
}

TEST_F(Lifecycle, SavingOnQuitThatFailsKeepsTheApplicationRunning) {
    addBook().put("Cells", 1, 1, 1);
    // The workbook has no file yet, so answering Save leads on to the file name prompt set below.
    answer(SaveAnswer::Save);
    std::string fileAskedFor;
    spreadsheet::setSaveFileNamePrompt([&](const std::string& book) {
        fileAskedFor = book;
        return std::string("/no-such-folder/libro.xlsx");
    });
    EXPECT_THROW(app.call("Quit"), AutomationError);  // the folder does not exist
    EXPECT_EQ(fileAskedFor, "Libro1");
    EXPECT_TRUE(model().running());
    // No file name chosen: the quit is cancelled.
    spreadsheet::setSaveFileNamePrompt([](const std::string&) { return std::string(); });
    // An empty name cancels quietly: unlike the failed save above, this Quit returns without
    // throwing.
    app.call("Quit");
    EXPECT_TRUE(model().running());
}

TEST_F(Lifecycle, SaveAsFailureLeavesTheWorkbookAsItWas) {
    addBook().put("Cells", 1, 1, 1);
    Variant wb = app.get("ActiveWorkbook");
    EXPECT_THROW(wb.call("SaveAs", "/no-such-folder/datos.xls"), AutomationError);
    EXPECT_EQ(wb.get("Name").toString(), "Libro1");
    EXPECT_FALSE(wb.get("Saved").toBool());
}

// The file writers throw their own error; SaveAs hands it on as an automation error with the
// same message.
TEST_F(Lifecycle, SaveAsFailureReachesTheCallerAsAnAutomationErrorWordForWord) {
    // The second path has both a missing folder and an unsupported type, and its message names the
    // type: that check comes before the one for the folder.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"/no-such-folder/datos.xls",
         "Cannot save the workbook as '/no-such-folder/datos.xls': the folder '/no-such-folder' "
         "does not exist."},
        {"/no-such-folder/datos.txt",
         "Cannot save the workbook as '/no-such-folder/datos.txt': the file type '.txt' is not "
         "supported (use .xlsx, .xls, .ods or .csv)."},
    };
    addBook();
    Variant wb = app.get("ActiveWorkbook");
    for (const auto& c : cases) {
        try {
            wb.call("SaveAs", c.file);
            ADD_FAILURE() << "saved " << c.file;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), ErrorCode::Failed) << c.file;
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Lifecycle, SaveAsNamesTheWorkbookAfterItsFile) {
    QTemporaryDir dir;
    addBook().put("Cells", 1, 1, 1);
    Variant wb = app.get("ActiveWorkbook");
    wb.call("SaveAs", dir.filePath("datos.xls").toStdString());
    EXPECT_EQ(wb.get("Name").toString(), "datos.xls");
    EXPECT_TRUE(wb.get("Saved").toBool());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("datos.xls")));
}

TEST_F(Lifecycle, SaveAsRefusesAReadOnlyFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("datos.xlsx");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("anterior");
    old.close();
    // Leaves read permission only, so the content can still be compared after the refused save.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    addBook().put("Cells", 1, 1, 1);
    Variant wb = app.get("ActiveWorkbook");
    try {
        wb.call("SaveAs", path.toStdString());
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const AutomationError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot save the workbook as '" + path.toStdString() +
                                             "': the file is read-only.");
    }
    // Reads the file again through the same QFile: the old bytes must still be there, so the
    // refusal has to come before anything is written.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "anterior");
    EXPECT_FALSE(wb.get("Saved").toBool());
}

TEST_F(Lifecycle, SaveAsReportsItsWarnings) {
    std::vector<std::string> warnings;
    spreadsheet::setSaveWarningHandler([&](const std::string& w) { warnings.push_back(w); });
    QTemporaryDir dir;
    // Serials count days from 1899-12-30, so 18187 days before it is 1850-03-15. The .xls is still
    // saved; the date only causes a warning.
    addBook().put("Cells", 1, 1, Variant::date(-18187.0));  // 1850-03-15
    app.get("ActiveWorkbook").call("SaveAs", dir.filePath("datos.xls").toStdString());
    // The handler holds a reference to the local warnings, so it is removed before that vector
    // goes out of scope.
    spreadsheet::setSaveWarningHandler({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("dates before 1900"), std::string::npos) << warnings[0];
}

// Workbooks and their windows are found by name: two open workbooks named "a.xlsx" would send
// a selection to the wrong one.
TEST_F(Lifecycle, SaveAsUnderTheNameOfAnotherOpenWorkbookIsRefused) {
    QTemporaryDir first, second;
    addBook().put("Cells", 1, 1, 1);
    Variant a = app.get("ActiveWorkbook");
    a.call("SaveAs", first.filePath("a.xlsx").toStdString());
    addBook().put("Cells", 1, 1, 2);
    Variant wb = app.get("ActiveWorkbook");
    // All four clash with the open "a.xlsx": the same name, another case, the extension left out,
    // and a leading space.
    for (const char* name : {"a.xlsx", "A.XLSX", "a", " a.xlsx"}) {
        SCOPED_TRACE(name);
        try {
            wb.call("SaveAs", second.filePath(name).toStdString());
            ADD_FAILURE() << "saved";
        } catch (const AutomationError& e) {
            EXPECT_NE(std::string(e.what()).find("'a.xlsx' is already open"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(wb.get("Name").toString(), "Libro2");
        EXPECT_FALSE(wb.get("Saved").toBool());
        // The folder stays empty, so the name is refused before any file is created.
        EXPECT_TRUE(QDir(second.path()).isEmpty());
    }
    // Another name is free; a workbook may keep its own name in another folder.
    wb.call("SaveAs", second.filePath("b.xls").toStdString());
    // The new name differs from the workbook's own only in case, which is no clash with itself.
    // The lookup below then finds "A.xlsx" as "a.xlsx".
    a.call("SaveAs", second.filePath("A.xlsx").toStdString());
    EXPECT_EQ(app.get("Workbooks", "a.xlsx").get("FullName").toString(),
              second.filePath("A.xlsx").toStdString());
}

TEST_F(Lifecycle, ClosingAWorkbookLeavesTheOthers) {
    addBook();
    Variant first = app.get("ActiveWorkbook");
    addBook().put("Cells", 1, 1, "x");
    Variant second = app.get("ActiveWorkbook");
    answer(SaveAnswer::DontSave);
    // Close without an argument asks about the unsaved workbook; DontSave lets it close and
    // discards the change.
    second.call("Close");
    EXPECT_EQ(asked, std::vector<std::string>{"Libro2"});
    EXPECT_EQ(app.get("Workbooks").get("Count").toInt(), 1);
    EXPECT_EQ(app.get("ActiveWorkbook").get("Name").toString(), "Libro1");
    EXPECT_THROW(second.get("Name"), AutomationError);
    // Closing the last workbook leaves the application running with a count of zero.
    first.call("Close", false);
    EXPECT_EQ(app.get("Workbooks").get("Count").toInt(), 0);
    EXPECT_TRUE(model().running());
}

}  // namespace

// The viewer's save dialog offers every format a workbook is saved in, each under its name.
TEST(SaveDialog, OffersEveryFormatUnderItsName) {
    // Qt separates the filters of a file dialog with ";;", so this comparison fixes the order of
    // the formats as well as their names and patterns.
    EXPECT_EQ(spreadsheet::saveFilter().toStdString(),
              "Libro (*.xlsx);;Libro 97-2003 (*.xls);;Hoja de cálculo OpenDocument (*.ods);;"
              "CSV (delimitado por comas) (*.csv)");
}
