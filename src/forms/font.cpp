/*
 * Converts between the stored pixel height and points at 96 pixels per inch, and copies and
 * compares fonts by their four stored values. The size is never stored, so it can't disagree with
 * the height.
 */
#include "forms/font.h"

#include <cstdint>

namespace forms {

namespace {

constexpr int kPixelsPerInch = 96;

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    const int64_t n = int64_t(a) * b;
    // Adding c before dividing by 2c rounds to nearest, for c > 0: 8 points give (2*768+72)/144 =
    // 11, stored as -11.
    const int64_t q = (2 * (n < 0 ? -n : n) + c) / (2 * int64_t(c));
    return static_cast<int>(n < 0 ? -q : q);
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

}  // namespace forms
