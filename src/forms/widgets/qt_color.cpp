/*
 * Converts colours between the TColor number and QColor. A plain number is split into its three
 * bytes, while a system reference is looked up as a role in the application's palette. The way
 * back yields a plain number, so a system reference does not survive a round trip.
 */
#include "forms/qt_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace forms {

namespace {

// System colour numbers mapped to the palette roles that play the same part.
bool systemRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role) {
    // Grey text alone switches to the Disabled group. For an unknown number role stays unset, so
    // the caller must look at the return value first.
    group = QPalette::Active;
    switch (index) {
        case 5:
            role = QPalette::Base;
            return true;  // window background
        case 8:
            role = QPalette::Text;
            return true;  // window text
        case 7:
            role = QPalette::WindowText;
            return true;  // menu text
        case 4:
            role = QPalette::Window;
            return true;  // menu
        case 13:
            role = QPalette::Highlight;
            return true;
        case 14:
            role = QPalette::HighlightedText;
            return true;
        case 15:
            role = QPalette::Button;
            return true;  // button face
        case 16:
            role = QPalette::Dark;
            return true;  // button shadow
        case 17:
            group = QPalette::Disabled;
            role = QPalette::Text;
            return true;  // grey text
        case 18:
            role = QPalette::ButtonText;
            return true;
        case 20:
            role = QPalette::Light;
            return true;  // button highlight
        case 21:
            role = QPalette::Shadow;
            return true;
        case 22:
            role = QPalette::Midlight;
            return true;
        case 23:
            role = QPalette::ToolTipText;
            return true;
        case 24:
            role = QPalette::ToolTipBase;
            return true;
        default:
            return false;
    }
}

}  // namespace

QColor toQColor(TColor c) {
    const auto v = static_cast<uint32_t>(c);
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    if (!isSystemColor(c)) return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (!systemRole(static_cast<int>(v & 0xFF), group, role)) return QColor(Qt::black);
    // The palette is read at each call, so a colour kept by a caller does not follow a later
    // palette change.
    return QGuiApplication::palette().color(group, role);
}

TColor fromQColor(const QColor& c) {
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace forms
