#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include <QProcess>

#include "calc_demo.h"
#include "spreadsheet/application.h"

namespace {

using automation::Variant;
using calc_test::DemoExport;
using namespace exceldatos;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

void serveInProcess() {
    automation::registerActiveLookup("Excel.Application", nullptr);
    automation::registerClass("Excel.Application", [] {
        return automation::ObjectRef(automation::makeRef<spreadsheet::Application>());
    });
}

TEST(CalcComponent, TheDemoExportIntoARunningCalcLooksAsInTheInProcessSpreadsheet) {
    REQUIRE_CALC();
    serveInProcess();
    DemoExport reference(xoNewExcel);
    reference.ed.Export("");
    ASSERT_TRUE(reference.ed.LastError().empty()) << reference.ed.LastError();
    const auto expected = reference.cells();
    reference.ed.SetConnected(false);

    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport run(xoNewWorkBook);
    run.ed.Export("Clientes");
    ASSERT_TRUE(run.ed.LastError().empty()) << run.ed.LastError();
    EXPECT_EQ(run.ed.WorkSheet().get("Name").toString(), "Clientes");
    const auto got = run.cells();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "cell " << i;
    EXPECT_EQ(got[0][0], "String:Ejemplo");
    EXPECT_EQ(got[0][4], "8421376");  // 0x808000 as the automation colour it was given
    run.ed.WorkBook().call("Close", false);
}

TEST(CalcComponent, EachAttachModeOpensWhatItSaysOnTheRunningCalc) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport base(xoNewWorkBook);
    base.ed.SetConnected(true);
    ASSERT_TRUE(base.ed.Connected()) << base.ed.LastError();
    const Variant book = base.ed.WorkBook();
    const int sheets = book.get("Worksheets").get("Count").toInt();

    DemoExport newSheet(xoNewWorkSheet);
    newSheet.ed.SetConnected(true);
    ASSERT_TRUE(newSheet.ed.Connected()) << newSheet.ed.LastError();
    EXPECT_EQ(newSheet.ed.BookName(), base.ed.BookName());
    EXPECT_EQ(book.get("Worksheets").get("Count").toInt(), sheets + 1);

    DemoExport active(xoActiveSheet);
    active.ed.SetConnected(true);
    ASSERT_TRUE(active.ed.Connected()) << active.ed.LastError();
    EXPECT_EQ(active.ed.BookName(), base.ed.BookName());
    EXPECT_EQ(active.ed.SheetName(), newSheet.ed.SheetName());
    book.call("Close", false);
}

TEST(CalcComponent, WithNoCalcListeningTheAttachModesFailWithTheComponentsMessage) {
    calc::registerApplication("pipe,name=exceldatos-nobody-" + std::to_string(getpid()));
    for (TExcelOpen mode : {xoNewWorkBook, xoNewWorkSheet, xoActiveSheet}) {
        DemoExport run(mode);
        run.ed.SetConnected(true);
        EXPECT_FALSE(run.ed.Connected());
        EXPECT_EQ(run.ed.LastMessage(),
                  "Error.\xC2\xBF"
                  "Esta abierto Excel?");
        EXPECT_NE(run.ed.LastError().find("No LibreOffice Calc answers"), std::string::npos)
            << run.ed.LastError();
    }
}

}  // namespace

namespace {

// A document that is no spreadsheet brought to the front of the shared Calc by a Python script of
// its own (a second bridge of this process to Calc would share the provider's proxies); closed at
// the end.
class FrontDocument {
  public:
    FrontDocument() {
        script_.setProcessChannelMode(QProcess::MergedChannels);
        script_.start("/usr/bin/python3",
                      {EXCELDATOS_SOURCE_DIR "/tests/calc/front_document.py",
                       QString::fromStdString(test_support::CalcProcess::shared().connection())});
        while (script_.waitForReadyRead(30000) || script_.canReadLine()) {
            const QByteArray line = script_.readLine();
            output_ += line.toStdString();
            if (line.startsWith("ready")) return;
        }
    }
    ~FrontDocument() {
        script_.closeWriteChannel();
        script_.waitForFinished(30000);
    }
    bool ready() const {
        return output_.rfind("ready", 0) == 0 || output_.find("\nready") != std::string::npos;
    }
    const std::string& output() const { return output_; }

  private:
    QProcess script_;
    std::string output_;
};

TEST(CalcComponent, TheActiveSheetModeRefusesADocumentInFrontThatIsNoSpreadsheet) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    FrontDocument text;
    ASSERT_TRUE(text.ready()) << text.output();
    DemoExport run(xoActiveSheet);
    try {
        run.ed.SetConnected(true);
        ADD_FAILURE() << "connected to " << run.ed.BookName();
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a spreadsheet"), std::string::npos)
            << e.what();
    }
}

}  // namespace
