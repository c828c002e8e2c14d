#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "calc_fixture.h"
#include "calc_window_fixture.h"
#include "exceldatos/ExcelDatos.h"
#include "forms_test/answer_modal.h"

namespace {

using automation::Variant;
using namespace calc_window_test;
using test_support::CalcProcess;

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

// A virtual display of the test's own (Xvfb picks a free number), ended with the test.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int fds[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number, then a newline, once it accepts clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// With a display the headless LibreOffice still cannot show a window (it has no user interface
// to show it with): the window's Calc paths must not ask it to.
class CalcOnADisplayTest : public CalcWindowTest {
  protected:
    void SetUp() override {
        REQUIRE_CALC();  // started first: its profile stays out of the test's TMPDIR
        CalcWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        const char* old = getenv("DISPLAY");
        if (old) previousDisplay = old;
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("EXCELDATOS_CALC_CONNECTION", CalcProcess::shared().connection().c_str(), 1);
    }
    void TearDown() override {
        if (previousDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previousDisplay.c_str(), 1);
        CalcWindowTest::TearDown();
    }

    VirtualDisplay display;
    std::string previousDisplay;
};

void chooseNewBook() {
    forms_test::answerModal([](QWidget& dialog) {
        QTest::mouseClick(dialog.findChild<QRadioButton*>("rbNewBook"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    });
}

TEST_F(CalcOnADisplayTest, ConectarExportarAndNuevoLibroWorkWithTheHeadlessCalc) {
    const pid_t shared = CalcProcess::shared().pid();
    std::string commandLine;
    const int status = run([&](app::TForm1& form) {
        QTest::mouseClick(form.Button4, Qt::LeftButton);  // "Conectar", a Calc of its own
        commandLine = commandLineMentioning(tmp);
        ASSERT_TRUE(form.edDatos->Connected()) << form.edDatos->LastError();
        QTest::mouseClick(form.Button2, Qt::LeftButton);  // "Exportar"
        EXPECT_EQ(form.edDatos->WorkSheet().get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
        QTest::mouseClick(form.Button6, Qt::LeftButton);  // "Desconectar" ends it

        chooseNewBook();
        QTest::mouseClick(form.Button1, Qt::LeftButton);  // "Parámetros": "Nuevo Libro"
        ASSERT_EQ(form.edDatos->FormaAper(), exceldatos::TExceldatos::xoNewWorkBook);
        QTest::mouseClick(form.Button4, Qt::LeftButton);  // "Conectar" to the running Calc
        ASSERT_TRUE(form.edDatos->Connected()) << form.edDatos->LastError();
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        const Variant book = form.edDatos->WorkBook();
        EXPECT_EQ(form.edDatos->WorkSheet().get("Cells", 10, 3).get("Value"), Variant("Ejemplo"));
        book.call("Close", false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_NE(commandLine.find("--headless"), std::string::npos) << commandLine;
    EXPECT_EQ(kill(shared, 0), 0) << "the running Calc died";
    EXPECT_FALSE(processMentions(tmp));
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the started Calc left files in " << tmp;
}

}  // namespace
