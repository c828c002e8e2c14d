/*
 * Finds a place for a new window beside the program's other windows. placeBesideOtherWindows()
 * gathers the frames of the visible ones and their screen, placeBeside() computes the rectangle
 * from plain geometry, and the result is applied to the window. The computation works with sizes
 * including the frame, so the frame's margins are added before it and taken off after.
 */
#include "viewer/window_place.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace spreadsheet {
namespace {

constexpr int kGap = 8;
const QSize kMinimum(240, 160);

// The window in a room of the screen: as large as the room allows, next to `others` on the
// room's side, lined up with their top (left, right) or left edge (below, above).
QRect fitInto(QSize size, const QRect& room, const QRect& others, bool beside) {
    const QSize fitted = size.boundedTo(room.size());
    QRect r(room.topLeft(), fitted);
    if (beside) {
        // Only the room on the left starts before the others; there the window moves up against
        // them instead of staying at the screen's edge.
        if (room.left() < others.left()) r.moveRight(room.right());
        // QRect's bottom() is top + height - 1, hence the + 1.
        r.moveTop(std::clamp(others.top(), room.top(), room.bottom() - fitted.height() + 1));
    } else {
        if (room.top() < others.top()) r.moveBottom(room.bottom());
        r.moveLeft(std::clamp(others.left(), room.left(), room.right() - fitted.width() + 1));
    }
    return r;
}

}  // namespace

QRect placeBeside(QSize size, const QRect& others, const QRect& screen, QSize minimum) {
    // If the others end at x = 499, this room starts at 508, leaving pixels 500 to 507 free.
    const QRect right(QPoint(others.right() + 1 + kGap, screen.top()), screen.bottomRight());
    const QRect left(screen.topLeft(), QPoint(others.left() - 1 - kGap, screen.bottom()));
    const QRect below(QPoint(screen.left(), others.bottom() + 1 + kGap), screen.bottomRight());
    const QRect above(screen.topLeft(), QPoint(screen.right(), others.top() - 1 - kGap));
    const std::array<QRect, 4> rooms = {
        fitInto(size, right, others, true), fitInto(size, left, others, true),
        fitInto(size, below, others, false), fitInto(size, above, others, false)};
    // An unchanged size means the window fits whole; the order of the rooms is the order of
    // preference.
    for (const QRect& r : rooms)
        if (r.size() == size) return r;
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    // Among rooms of equal area max_element returns the first, so the same preference holds.
    const QRect largest =
        *std::max_element(rooms.begin(), rooms.end(),
                          [&](const QRect& a, const QRect& b) { return area(a) < area(b); });
    if (largest.width() >= minimum.width() && largest.height() >= minimum.height()) return largest;
    QRect r(QPoint(others.right() + 1 + kGap, others.top()), size);
    // Right and bottom are limited before left and top, so a window larger than the screen still
    // shows its top left corner.
    r.moveRight(std::min(r.right(), screen.right()));
    r.moveLeft(std::max(r.left(), screen.left()));
    r.moveBottom(std::min(r.bottom(), screen.bottom()));
    r.moveTop(std::max(r.top(), screen.top()));
    return r;
}

void placeBesideOtherWindows(QWidget& window) {
    QRect others;
    QMargins frame;
    QScreen* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == &window || !w->isVisible() || (type != Qt::Window && type != Qt::Dialog)) continue;
        if (w->metaObject() == window.metaObject()) continue;  // the other viewer windows
        others |= w->frameGeometry();
        const QRect inner = w->geometry(), outer = w->frameGeometry();
        // The margins of the last window counted serve as an estimate for the new window, while
        // the screen is that of the first.
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (!screen) screen = w->screen();
    }
    // With no other window to avoid, size and position stay as they are.
    if (others.isNull()) return;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize outer = window.size().grownBy(frame);
    const QRect place = placeBeside(outer, others, screen->availableGeometry(), kMinimum);
    window.resize(place.size().shrunkBy(frame));
    // For a top-level window move() places the frame's corner, while resize() above takes the size
    // without the frame.
    window.move(place.topLeft());
}

}  // namespace spreadsheet
