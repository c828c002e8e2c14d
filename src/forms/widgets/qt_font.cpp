#include "forms/qt_font.h"

#include <QPalette>
#include <QWidget>
#include <cstdlib>

#include "forms/qt_color.h"

namespace forms {

namespace {

// The faces the designs name that this platform lacks, the installed face of the same kind shown
// instead, and its width in percent that gives the design's captions their width. "MS Sans Serif"
// is a bitmap face whose glyphs at 8 points are about 6 % narrower than Liberation Sans.
struct DesignFace {
    const char* name;
    const char* installed;
    int stretch;
};
const DesignFace kDesignFaces[] = {{"MS Sans Serif", "Liberation Sans", 94}};

int StretchOf(const std::string& name) {
    for (const DesignFace& face : kDesignFaces)
        if (name == face.name) return face.stretch;
    return QFont::Unstretched;
}

}  // namespace

QFont toQFont(const TFont& font) {
    UseDesignFaces();
    QFont f(QString::fromStdString(font.Name()));
    if (const int stretch = StretchOf(font.Name()); stretch != QFont::Unstretched)
        f.setStretch(stretch);
    const int points = std::abs(font.Size());
    f.setPointSize(points > 0 ? points : 8);
    f.setBold(font.Style().testFlag(fsBold));
    f.setItalic(font.Style().testFlag(fsItalic));
    f.setUnderline(font.Style().testFlag(fsUnderline));
    f.setStrikeOut(font.Style().testFlag(fsStrikeOut));
    return f;
}

void assignQFont(TFont& font, const QFont& f) {
    font.SetName(f.family().toStdString());
    if (f.pointSize() > 0) font.SetSize(f.pointSize());
    TFontStyles s;
    s.setFlag(fsBold, f.bold());
    s.setFlag(fsItalic, f.italic());
    s.setFlag(fsUnderline, f.underline());
    s.setFlag(fsStrikeOut, f.strikeOut());
    font.SetStyle(s);
}

void applyTo(const TFont& font, QWidget& w) {
    w.setFont(toQFont(font));
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, toQColor(font.Color()));
    p.setColor(QPalette::Text, toQColor(font.Color()));
    w.setPalette(p);
}

void UseDesignFaces() {
    static const bool installed = [] {
        for (const DesignFace& face : kDesignFaces)
            QFont::insertSubstitution(QString::fromLatin1(face.name),
                                      QString::fromLatin1(face.installed));
        return true;
    }();
    (void)installed;
}

}  // namespace forms
