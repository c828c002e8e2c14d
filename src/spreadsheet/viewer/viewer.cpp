#include "viewer/viewer.h"

#include <algorithm>

#include "spreadsheet/application.h"
#include "viewer/book_window.h"
#include "viewer/window_place.h"

namespace spreadsheet {

Viewer::~Viewer() {
    for (auto& w : windows_) dispose(w);
}

void Viewer::dispose(BookWindow* window) {
    if (!window) return;
    // The window may be handling its own close event: cut it loose now, delete it later.
    window->detach();
    window->hide();
    window->deleteLater();
}

BookWindow* Viewer::find(const Workbook& book) const {
    for (const auto& w : windows_)
        if (w && w->book() == &book) return w;
    return nullptr;
}

QMainWindow* Viewer::windowOf(const Workbook& book) const {
    return find(book);
}

void Viewer::sync() {
    for (auto& w : windows_)
        if (w && (!w->book() || app_.indexOf(*w->book()) < 0)) dispose(w);
    std::erase_if(windows_, [](const QPointer<BookWindow>& w) { return !w || !w->book(); });
    for (int i = 0; i < app_.workbookCount(); ++i) {
        if (find(app_.workbook(i))) continue;
        auto* window = new BookWindow(app_, app_.workbook(i));
        // Beside the program's own windows, so that their buttons and lists stay in reach.
        placeBesideOtherWindows(*window);
        windows_.emplace_back(window);
    }
    for (auto& w : windows_) w->setVisible(app_.visible());
    if (app_.visible() && app_.activeWorkbook()) raise(*app_.activeWorkbook());
}

void Viewer::raise(Workbook& book) {
    BookWindow* w = find(book);
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
}

}  // namespace spreadsheet
