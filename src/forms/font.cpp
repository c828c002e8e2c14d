#include "forms/font.h"

#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdint>

namespace forms {

namespace {

constexpr int kPixelsPerInch = 96;

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    const int64_t n = int64_t(a) * b;
    const int64_t q = (2 * (n < 0 ? -n : n) + c) / (2 * int64_t(c));
    return static_cast<int>(n < 0 ? -q : q);
}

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

TFont::TFont(QObject* owner) : QObject(owner) {}

int TFont::Size() const {
    return -mulDiv(height_, 72, kPixelsPerInch);
}

void TFont::SetSize(int points) {
    height_ = -mulDiv(points, kPixelsPerInch, 72);
}

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
}

bool TFont::operator==(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && color_ == o.color_ && style_ == o.style_;
}

QFont TFont::toQFont() const {
    UseDesignFaces();
    QFont f(QString::fromStdString(name_));
    if (const int stretch = StretchOf(name_); stretch != QFont::Unstretched) f.setStretch(stretch);
    const int points = std::abs(Size());
    f.setPointSize(points > 0 ? points : 8);
    f.setBold(style_.testFlag(fsBold));
    f.setItalic(style_.testFlag(fsItalic));
    f.setUnderline(style_.testFlag(fsUnderline));
    f.setStrikeOut(style_.testFlag(fsStrikeOut));
    return f;
}

void TFont::assignQFont(const QFont& f) {
    name_ = f.family().toStdString();
    if (f.pointSize() > 0) SetSize(f.pointSize());
    TFontStyles s;
    s.setFlag(fsBold, f.bold());
    s.setFlag(fsItalic, f.italic());
    s.setFlag(fsUnderline, f.underline());
    s.setFlag(fsStrikeOut, f.strikeOut());
    style_ = s;
}

void TFont::applyTo(QWidget& w) const {
    w.setFont(toQFont());
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, toQColor(color_));
    p.setColor(QPalette::Text, toQColor(color_));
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
