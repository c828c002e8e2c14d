// The window under a Spanish locale (this program runs with LC_ALL=es_ES.UTF-8): Qt's own dialogs
// and the messages of the lower layers speak Spanish like the window's captions.
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/Form1.h"
#include "app/program.h"
#include "forms_test/answer_modal.h"
#include "i18n/translations.h"
#include "working_folder.h"

namespace {

using forms_test::answerModal;

// What a message box showed: its text and the caption of its button.
struct Shown {
    std::string text;
    std::string button;
};

// Answers the next message box with its OK button, recording what it showed.
void answerMessageBox(Shown& shown, int attempts = 200) {
    QTimer::singleShot(5, [&shown, attempts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (attempts > 0) return answerMessageBox(shown, attempts - 1);
            ADD_FAILURE() << "no message box was shown";
            return;
        }
        shown.text = box->text().toStdString();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        shown.button = ok ? ok->text().toStdString() : "";
        box->accept();
    });
}

class SpanishWindowTest : public app_test::WorkingFolder {
  protected:
    void SetUp() override {
        WorkingFolder::SetUp();
        ASSERT_EQ(QLocale::system().language(), QLocale::Spanish)
            << "run under LC_ALL=es_ES.UTF-8 (make deps generates the locale)";
        ASSERT_TRUE(i18n::installTranslations());
    }
    void openWindow() {
        writeClientes(path("Clientes.dbf"));
        form = app::CreateMainWindow();
        ASSERT_TRUE(form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Types the name into the save dialog and saves; then the message box that follows is
    // answered into shown.
    static void saveAsAndAnswer(const QString& name, Shown& shown) {
        answerModal([name, &shown](QWidget& dialog) {
            auto& edit = forms_test::child<QLineEdit>(dialog, "fileNameEdit");
            edit.setText(name);
            answerMessageBox(shown);
            auto& buttons = forms_test::child<QDialogButtonBox>(dialog, "buttonBox");
            QTest::mouseClick(buttons.button(QDialogButtonBox::Save), Qt::LeftButton);
        });
    }

    std::unique_ptr<app::TForm1> form;
};

TEST_F(SpanishWindowTest, SaveDialogSpeaksSpanish) {
    openWindow();
    click(form->Button4);
    std::string save, cancel, fileName, fileType;
    answerModal([&](QWidget& dialog) {
        auto& buttons = forms_test::child<QDialogButtonBox>(dialog, "buttonBox");
        save = buttons.button(QDialogButtonBox::Save)->text().toStdString();
        cancel = buttons.button(QDialogButtonBox::Cancel)->text().toStdString();
        fileName = forms_test::child<QLabel>(dialog, "fileNameLabel").text().toStdString();
        fileType = forms_test::child<QLabel>(dialog, "fileTypeLabel").text().toStdString();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    click(form->Button7);
    EXPECT_EQ(save, "&Guardar");
    EXPECT_EQ(cancel, "Cancelar");
    EXPECT_EQ(fileName, "&Nombre de fichero:");
    EXPECT_EQ(fileType, "Ficheros de tipo:");
}

// An automation error, a writer's error and a data error, each in its message box.
TEST_F(SpanishWindowTest, AutomationErrorSpeaksSpanish) {
    openWindow();
    click(form->Button6);
    Shown noBook;
    saveAsAndAnswer(path("nada.xls"), noBook);
    click(form->Button7);
    EXPECT_EQ(noBook.text, "El valor no contiene ningún objeto de automatización (es Null)");
    EXPECT_EQ(noBook.button, "Aceptar");
}

TEST_F(SpanishWindowTest, WriterErrorSpeaksSpanish) {
    openWindow();
    click(form->Button4);
    Shown writer;
    saveAsAndAnswer(path("salida.odt"), writer);
    click(form->Button7);
    EXPECT_EQ(writer.text, "No se puede guardar el libro como '" +
                               path("salida.odt").toStdString() +
                               "': el tipo de archivo '.odt' no está admitido (use .xlsx, .xls, "
                               ".ods o .csv).");
}

TEST_F(SpanishWindowTest, MissingTableIsReportedInSpanish) {
    Shown missing;
    answerMessageBox(missing);
    EXPECT_FALSE(app::CreateMainWindow());
    EXPECT_EQ(missing.text, "No se puede abrir la tabla " + path("Clientes.dbf").toStdString() +
                                ": No existe el fichero o el directorio.");
}

}  // namespace
