#pragma once

#include <QFont>

#include "forms/font.h"

class QWidget;

namespace forms {

// The Qt font for display (colour excluded), and the reverse for name, size and style.
QFont toQFont(const TFont& font);
void assignQFont(TFont& font, const QFont& f);
// Shows text of a widget in the font and its colour.
void applyTo(const TFont& font, QWidget& w);

// Maps the faces the designs name but this platform lacks to installed faces ("MS Sans Serif" to
// Liberation Sans), which toQFont narrows to the design's widths, so that captions fit the
// rectangles the designs give them rather than falling back to a much wider face. Every window
// calls it before building its controls; the first call installs the mapping for the program.
void UseDesignFaces();

}  // namespace forms
