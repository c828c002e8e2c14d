#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

namespace test_support {

// A headless LibreOffice Calc for the tests, listening on a private pipe with a private profile
// in a temporary folder. It dies with the test program (it is started so), and is killed and its
// profile removed when stopped.
class CalcProcess {
  public:
    CalcProcess();
    ~CalcProcess();
    CalcProcess(const CalcProcess&) = delete;
    CalcProcess& operator=(const CalcProcess&) = delete;

    // The one Calc of this test program, started on first use (see CalcEnvironment).
    static CalcProcess& shared();
    static void stopShared();

    bool running() const { return failure_.empty(); }
    // Empty when Calc runs; else why it doesn't (LibreOffice not installed, a failed start).
    const std::string& failure() const { return failure_; }
    // "pipe,name=..."
    const std::string& connection() const { return connection_; }
    pid_t pid() const { return pid_; }
    // Kills Calc at once (SIGKILL), for the tests of a Calc that goes away; shared() starts a
    // new one next time.
    void kill();

  private:
    void start();
    void launch();
    void stop();

    std::string profile_;
    std::string pipeName_;
    std::string connection_;
    std::string failure_;
    pid_t pid_ = -1;
};

// Stops the shared Calc after the last test, also when tests fail.
class CalcEnvironment : public ::testing::Environment {
  public:
    void TearDown() override { CalcProcess::stopShared(); }
};

// In a test: skips it, with the reason, when there is no Calc.
#define REQUIRE_CALC()                                                       \
    do {                                                                     \
        if (!::test_support::CalcProcess::shared().running())                \
            GTEST_SKIP() << "LibreOffice Calc: "                             \
                         << ::test_support::CalcProcess::shared().failure(); \
    } while (0)

}  // namespace test_support
