#include "exceldatos/PB1.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QStyleOptionProgressBar>

#include "forms/color.h"
#include "forms/qt_font.h"

namespace exceldatos {

namespace {

// QProgressBar formats its text on every change of value to decide whether to repaint, which is
// most of what setting the position costs; the export sets it once per record. This bar's text
// is hidden, so it is not formatted while hidden.
// An empty range (an export of no records) is drawn as an empty bar, not as the style's busy
// animation.
class HiddenTextBar : public QProgressBar {
  public:
    using QProgressBar::QProgressBar;
    QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }

  protected:
    void initStyleOption(QStyleOptionProgressBar* option) const override {
        QProgressBar::initStyleOption(option);
        if (option->minimum < option->maximum) return;
        option->maximum = option->minimum + 1;
        option->progress = option->minimum;
    }
};

}  // namespace

TPB1::TPB1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName("PB1");
    setWindowTitle(QString::fromUtf8("Exportando datos ..."));
    setFixedSize(338, 25);
    forms::applyTo(forms::TFont(), *this);
    PB = new HiddenTextBar(this);
    PB->setObjectName("PB");
    PB->setGeometry(0, 0, 338, 25);
    PB->setRange(0, 100);
    PB->setTextVisible(false);
    PB->setFocusPolicy(Qt::NoFocus);
}

void TPB1::showEvent(QShowEvent* e) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(e);
}

}  // namespace exceldatos
