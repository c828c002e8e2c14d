#include <QDir>
#include <QFile>
#include <QTimer>

#include "app/Form1.h"
#include "app/program.h"
#include "app_fixture.h"
#include "forms/application.h"
#include "forms/message.h"

namespace {

class ProgramStartTest : public app_test::WorkingFolder {};

TEST_F(ProgramStartTest, MissingOrDamagedTableEndsTheStartWithItsPathAndReason) {
    const struct {
        const char* bytes;  // nullptr: no file
        const char* reason;
    } cases[] = {{nullptr, "No such file"}, {"not a dBase table", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "missing");
        QFile::remove(path("Clientes.dbf"));
        if (c.bytes) DbfBuilder::writeFile(path("Clientes.dbf").toStdString(), c.bytes);
        forms::MessageRecorder messages;
        auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
        EXPECT_NE(app::Run(application), 0);
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string text = messages.texts[0];
        EXPECT_NE(text.find(QDir(dir.path()).filePath("Clientes.dbf").toStdString()),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
    }
}

TEST_F(ProgramStartTest, RunsTheLoopUntilTheMainWindowCloses) {
    writeClientes(path("Clientes.dbf"));
    forms::MessageRecorder messages;
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Form1") w->close();
    });
    auto& application = static_cast<forms::TApplication&>(*QApplication::instance());
    EXPECT_EQ(app::Run(application), 0);
    EXPECT_TRUE(messages.texts.empty());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "Form1");
}

}  // namespace
