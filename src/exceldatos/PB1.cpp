/*
 * Builds a fixed-size window that stays on top and is filled by one progress bar running from 0 to
 * 100, and centres it on the primary screen at each show.
 */
#include "exceldatos/PB1.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

#include "forms/color.h"
#include "forms/font.h"

namespace exceldatos {

TPB1::TPB1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName("PB1");
    setWindowTitle(QString::fromUtf8("Exportando datos ..."));
    setFixedSize(338, 25);
    forms::TFont().applyTo(*this);
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setGeometry(0, 0, 338, 25);
    PB->setRange(0, 100);
    PB->setTextVisible(false);
    PB->setFocusPolicy(Qt::NoFocus);
}

void TPB1::showEvent(QShowEvent* e) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The outer frame is centred, not the client area, because move() positions the frame's
        // corner.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(e);
}

}  // namespace exceldatos
