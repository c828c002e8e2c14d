#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "calc_demo.h"

namespace {

using automation::Variant;
using calc_test::DemoExport;
using namespace exceldatos;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// A temporary folder of the test's own while it lives: the profiles of the Calcs it starts are
// counted there, apart from those other tests running beside it start.
class PrivateTemp {
  public:
    PrivateTemp() {
        const char* old = std::getenv("TMPDIR");
        if (old) old_ = old;
        setenv("TMPDIR", dir_.path().toLocal8Bit().constData(), 1);
    }
    ~PrivateTemp() {
        if (old_)
            setenv("TMPDIR", old_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

  private:
    QTemporaryDir dir_;
    std::optional<std::string> old_;
};

int profiles() {
    int n = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().rfind("exceldatos-calc-", 0) == 0) ++n;
    return n;
}

void expectDisconnected(const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "the call succeeded";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.code(), automation::ErrorCode::Disconnected) << e.what();
        EXPECT_NE(std::string(e.what()).find("disconnected"), std::string::npos) << e.what();
    }
}

// A Calc of its own, on a pipe of its own: the Calc listening on the configured pipe (here the
// shared one) is neither used nor closed.
TEST(CalcStarted, ANewCalcRunsOnAPipeOfItsOwnAndQuitEndsItAndRemovesItsProfile) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    const Variant attached = Variant(automation::getActiveObject("Excel.Application"));
    const int books = attached.get("Workbooks").get("Count").toInt();
    const PrivateTemp temp;
    const int before = profiles();
    {
        DemoExport run(xoNewExcel);
        run.ed.Export("");
        ASSERT_TRUE(run.ed.LastError().empty()) << run.ed.LastError();
        EXPECT_EQ(profiles(), before + 1);
        EXPECT_EQ(run.ed.WorkSheet().get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
        EXPECT_EQ(attached.get("Workbooks").get("Count").toInt(), books);
        // While held, the started Calc is the running instance.
        EXPECT_TRUE(Variant(automation::getActiveObject("Excel.Application")) == run.ed.ExcelApp());
        run.ed.SetConnected(false);
    }
    EXPECT_EQ(profiles(), before);
    EXPECT_EQ(attached.get("Workbooks").get("Count").toInt(), books);
    attached.call("Quit");
}

TEST(CalcStarted, AStartedCalcNobodyHoldsOrSeesIsEndedWhenDroppedWithoutACrash) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    const PrivateTemp temp;
    const int before = profiles();
    {
        Variant app(automation::createObject("Excel.Application"));
        app.get("Workbooks").call("Add").get("ActiveSheet").put("Cells", 1, 1, "x");
        EXPECT_EQ(profiles(), before + 1);
    }
    EXPECT_EQ(profiles(), before);
}

// The started Calc of this test (its profile is under the private TMPDIR): its process id and
// the pipe it accepts on.
std::pair<pid_t, std::string> startedCalc() {
    const std::string temp = std::filesystem::temp_directory_path().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), {}};
        const size_t accept = line.find("--accept=pipe,name=");
        if (line.find(temp) == std::string::npos || accept == std::string::npos) continue;
        const size_t name = accept + 19;
        return {std::stoi(entry.path().filename().string()),
                "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_" +
                    line.substr(name, line.find(';', name) - name)};
    }
    return {-1, ""};
}

// A started Calc that dies: it is reaped and its profile and pipe removed as soon as the
// provider hears of it, and the lock file it left beside its document blocks no later save.
TEST(CalcStarted, ADeadStartedCalcLeavesNothingInTheWayOfLaterSaves) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    const PrivateTemp temp;
    QTemporaryDir out;
    const std::string file = out.filePath("out.xlsx").toStdString();
    const std::string lock = out.filePath(".~lock.out.xlsx#").toStdString();
    {
        Variant app(automation::createObject("Excel.Application"));
        app.get("Workbooks").call("Add").call("SaveAs", file);
        ASSERT_TRUE(std::filesystem::exists(lock)) << "Calc locks the document it saved";
        const auto [pid, pipe] = startedCalc();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(std::filesystem::exists(pipe)) << pipe;
        ::kill(pid, SIGKILL);
        expectDisconnected([&] {
            for (int i = 0; i < 100; ++i) {
                app.get("Workbooks").get("Count");
                usleep(50000);
            }
        });
        EXPECT_EQ(profiles(), 0);
        EXPECT_FALSE(std::filesystem::exists(pipe));
        EXPECT_FALSE(std::filesystem::exists("/proc/" + std::to_string(pid))) << "a zombie";
    }
    Variant again(automation::createObject("Excel.Application"));
    const Variant book = again.get("Workbooks").call("Add");
    book.get("ActiveSheet").put("Cells", 1, 1, "x");
    book.call("SaveAs", file);
    book.call("Close", false);
    EXPECT_FALSE(std::filesystem::exists(lock));
    again.call("Quit");
}

TEST(CalcFaults, CalcKilledDuringAnExportEndsTheRunWithTheReasonAndLaterCallsAreDisconnected) {
    REQUIRE_CALC();
    calc::registerApplication(test_support::CalcProcess::shared().connection());
    DemoExport run(xoNewWorkBook);
    // Puts are queued: the run's closing AutoFit is the call that meets the dead connection
    // however fast the last records went.
    run.ed.SetOptions(run.ed.Options() | eoAutoFit);
    int records = 0;
    run.recorder->onMessages = [&] {
        if (++records == 20) test_support::CalcProcess::shared().kill();
    };
    run.ed.Export("");
    EXPECT_EQ(run.ed.LastMessage(), "Error en comunicacion");
    EXPECT_NE(run.ed.LastError().find("disconnected"), std::string::npos) << run.ed.LastError();
    expectDisconnected([&] { run.ed.WorkSheet().get("Name"); });
    expectDisconnected([&] { run.ed.WorkSheet().put("Cells", 1, 1, "x"); });
}

// A Calc that stops answering: the watchdog gives the connection up after 30 s.
TEST(CalcFaults, ACalcThatStopsAnsweringIsGivenUpAndDisconnected) {
    REQUIRE_CALC();
    test_support::CalcProcess& calc = test_support::CalcProcess::shared();
    calc::registerApplication(calc.connection());
    DemoExport run(xoNewWorkBook);
    run.ed.SetConnected(true);
    ASSERT_TRUE(run.ed.Connected()) << run.ed.LastError();
    ::kill(calc.pid(), SIGSTOP);
    expectDisconnected([&] { run.ed.WorkSheet().get("Cells", 1, 1).get("Value"); });
    expectDisconnected([&] { run.ed.WorkSheet().get("Name"); });
    calc.kill();
}

}  // namespace
