/*
 * Shows texts in sunken labels placed side by side, laid out again whenever a panel is added or
 * the bar is resized. Indexes follow the order of AddPanel calls, and one out of range throws.
 */
#include "app/status_bar.h"

#include <QLabel>
#include <algorithm>

namespace app {

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

int TStatusBar::AddPanel(int width, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString("Panel%1").arg(panels_.size()));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(2);
    // A child added to a window already on screen stays hidden until shown.
    label->show();
    panels_.push_back({label, width});
    layoutPanels();
    return PanelCount() - 1;
}

QString TStatusBar::PanelText(int index) const {
    return Panel(index)->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    Panel(index)->setText(text);
}

void TStatusBar::resizeEvent(QResizeEvent*) {
    layoutPanels();
}

void TStatusBar::layoutPanels() {
    int left = 0;
    for (size_t i = 0; i < panels_.size(); ++i) {
        int width = panels_[i].width;
        // Widths 200 and 200 in a bar of 473 give 200 and 273; in a bar of 300 the last keeps 200
        // and is cut off.
        if (i + 1 == panels_.size()) width = std::max(width, this->width() - left);
        panels_[i].label->setGeometry(left, 0, width, height());
        left += width;
    }
}

}  // namespace app
