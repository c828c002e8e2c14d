#pragma once

#include <memory>
#include <string>
#include <vector>

#include "object_support.h"
#include "session.h"

namespace calc {

class StartedCalc;

// "Excel.Application" served by a Calc process: started by this provider (Quit ends it, but for
// one the user sees holding unsaved documents while DisplayAlerts is on: that one is left to
// the user) or attached to (Quit only lets go of the connection).
class Application : public automation::TableObject<Application> {
  public:
    static constexpr const char* kProgId = "Excel.Application";

    Application(std::shared_ptr<Session> session, std::unique_ptr<StartedCalc> started);
    ~Application() override;
    std::string className() const override { return "Application"; }
    void checkAvailable();
    // checkAvailable, and Disconnected for a document closed in Calc.
    void checkDocument(const Reference<css::frame::XModel>& model) {
        checkAvailable();
        session_->checkDocument(model);
    }

    Session& session() { return *session_; }
    bool started() const { return started_ != nullptr; }

    // The spreadsheet documents, in the order of their frames.
    std::vector<Reference<css::frame::XModel>> documents();
    // The document in front; null when there is none. AutomationError when the document in
    // front is not a spreadsheet.
    Reference<css::frame::XModel> activeDocument();
    Reference<css::frame::XModel> addDocument();
    void activate(const Reference<css::frame::XModel>& model);
    std::string documentName(const Reference<css::frame::XModel>& model);
    Variant workbook(const Reference<css::frame::XModel>& model);
    int findDocument(std::string_view name);
    bool quit();

  private:
    static const automation::MemberTable<Application>& table();
    Variant name(Args, std::string_view);
    Variant visible(Args, std::string_view);
    void setVisible(Args args, std::string_view member);
    Variant displayAlerts(Args, std::string_view);
    void setDisplayAlerts(Args args, std::string_view member);
    Variant quitMember(Args, std::string_view);
    Variant workbooks(Args args, std::string_view member);
    Variant activeWorkbook(Args, std::string_view);
    Variant activeSheet(Args args, std::string_view member);
    Variant activeCell(Args args, std::string_view member);
    Variant windows(Args args, std::string_view member);
    Variant activeWindow(Args, std::string_view);
    Variant sheets(Args args, std::string_view member);
    Variant sheetsInNewWorkbook(Args, std::string_view);
    void setSheetsInNewWorkbook(Args args, std::string_view member);
    void setSheetCount(const Reference<css::frame::XModel>& model, int32_t count);
    void end(const std::string& reason);
    bool unsavedWork();
    bool anyWindowShown();

    std::shared_ptr<Session> session_;
    std::unique_ptr<StartedCalc> started_;
    std::string endReason_;
    bool running_ = true;
    bool canShow_ = false;  // a headless Calc, or an attached one showing no window, cannot
    bool visible_ = false;
    bool displayAlerts_ = true;
    bool registered_ = false;
    bool dyingWaited_ = false;
    int32_t sheetsInNewWorkbook_ = 0;  // 0: as Calc's options say
};

}  // namespace calc
