#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "automation/variant.h"
#include "spreadsheet/workbook.h"

class QMainWindow;

namespace spreadsheet {

class View;

// The spreadsheet application served as "Excel.Application": its workbooks, its settings and,
// while Visible, its viewer windows. A new instance registers itself as the running instance
// and revokes itself when it ends: on Quit, or when the last reference goes while it is not
// visible (a visible application keeps itself alive until it is hidden or quits). Once ended,
// every call on it or on any object it handed out throws an AutomationError (Disconnected).
// Quit answers true when the application ended, false when the user cancelled a question about
// an unsaved workbook (the application then keeps running).
class Application : public automation::TableObject<Application> {
  public:
    static constexpr const char* kProgId = "Excel.Application";

    Application();
    ~Application() override;

    std::string className() const override { return "Application"; }
    void checkAvailable() const { checkRunning(); }

    bool running() const { return running_; }
    // Throws when the application has ended, or the workbook has been closed.
    void checkRunning() const;
    void checkBook(const Workbook& book) const {
        // Ending closes every workbook: a closed one tells both.
        if (book.closed()) [[unlikely]]
            bookGone(book);
    }

    int workbookCount() const { return static_cast<int>(books_.size()); }
    Workbook& workbook(int index) { return *books_[index]; }  // 0-based
    int indexOf(const Workbook& book) const;                  // -1 when not open
    Workbook* activeWorkbook() const { return active_; }
    Workbook& addWorkbook();
    // Makes the workbook active and brings its window to the front.
    void activate(Workbook& book);
    // The user brought the workbook's window to the front.
    void windowActivated(Workbook& book) { active_ = &book; }

    bool visible() const { return visible_; }
    // Hiding may end the application when nobody else refers to it: hold a Ref while calling.
    void setVisible(bool visible);
    bool displayAlerts() const { return displayAlerts_; }
    void setDisplayAlerts(bool on) { displayAlerts_ = on; }

    // Saves through the file writers; afterwards the workbook is named after the file.
    void saveAs(Workbook& book, const std::string& fileName);
    // Whether .csv files are saved with text that looks like a formula guarded (the default).
    // Not an automation member: the program that serves the application decides.
    bool csvFormulaGuard() const { return csvFormulaGuard_; }
    void setCsvFormulaGuard(bool on) { csvFormulaGuard_ = on; }
    // The sheets a .csv file goes on with after the active sheet, each without its first headRows
    // rows (writers::SaveOptions): one sheet continued on others is saved as one file. Not an
    // automation member either.
    void setCsvContinuation(std::vector<std::string> sheets, uint32_t headRows) {
        csvContinuedSheets_ = std::move(sheets);
        csvHeadRows_ = headRows;
    }
    // Closes the workbook, asking first when `ask` and it is unsaved, unless saveChanges says
    // what to do. Returns false when the user cancelled.
    bool closeWorkbook(Workbook& book, std::optional<bool> saveChanges, bool ask);
    // Ends the application, first asking about each unsaved workbook when `ask`. Returns false
    // when the user cancelled (the application keeps running).
    bool quit(bool ask);

    // The viewer window of a workbook while the application is visible, else null.
    QMainWindow* windowOf(const Workbook& book) const;

  private:
    static const automation::MemberTable<Application>& table();
    automation::Variant name(automation::Args, std::string_view);
    automation::Variant visibleMember(automation::Args, std::string_view);
    void setVisibleMember(automation::Args args, std::string_view member);
    automation::Variant displayAlertsMember(automation::Args, std::string_view);
    void setDisplayAlertsMember(automation::Args args, std::string_view member);
    automation::Variant sheetsInNewWorkbook(automation::Args, std::string_view);
    void setSheetsInNewWorkbook(automation::Args args, std::string_view member);
    automation::Variant quitMember(automation::Args, std::string_view);
    automation::Variant workbooks(automation::Args args, std::string_view member);
    automation::Variant activeWorkbook(automation::Args, std::string_view);
    automation::Variant activeSheet(automation::Args args, std::string_view member);
    automation::Variant activeCell(automation::Args args, std::string_view member);
    automation::Variant windows(automation::Args args, std::string_view);
    automation::Variant activeWindow(automation::Args, std::string_view);
    automation::Variant sheets(automation::Args args, std::string_view member);
    [[noreturn]] void bookGone(const Workbook& book) const;
    bool confirmClose(Workbook& book, bool ask);
    void discard(Workbook& book);
    void syncViewer();
    void end();

    std::vector<std::unique_ptr<Workbook>> books_;
    std::vector<std::unique_ptr<Workbook>> closedBooks_;  // kept for objects still referring
    Workbook* active_ = nullptr;
    int bookCounter_ = 0;
    int sheetsInNewWorkbook_ = 3;
    bool visible_ = false;
    bool displayAlerts_ = true;
    bool csvFormulaGuard_ = true;
    std::vector<std::string> csvContinuedSheets_;
    uint32_t csvHeadRows_ = 0;
    bool running_ = true;
    automation::Ref<Application> self_;  // held while visible
    std::unique_ptr<View> viewer_;
};

// Asks every application of this process that is still running to quit, newest first, asking
// the user about each unsaved workbook whatever DisplayAlerts says: none of them outlives the
// process, and one left running would lose its workbooks silently. Returns false when the user
// cancelled; that application and the older ones keep running.
bool quitAll();

// Registers the factory of "Excel.Application" in the automation registry. Idempotent.
void registerApplication();

}  // namespace spreadsheet
