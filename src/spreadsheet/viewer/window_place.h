#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace spreadsheet {

// Where a new window of `size` (frame included) goes on `screen` so that it covers none of the
// program's windows, whose frames span `others`: to their right, else to their left, below or
// above them, whole where it fits, else shrunk to the largest of those rooms that still holds
// `minimum`. With no such room it goes to their right as far as the screen allows.
QRect placeBeside(QSize size, const QRect& others, const QRect& screen, QSize minimum);

// Moves and sizes a top-level window that is about to be shown for the first time beside the
// program's other visible windows.
void placeBesideOtherWindows(QWidget& window);

}  // namespace spreadsheet
