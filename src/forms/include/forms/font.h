#pragma once

#include <QObject>
#include <string>

#include "forms/color.h"
#include "forms/font_style.h"

namespace forms {

// A font as the system holds it: face name, height in pixels at 96 dots per inch (negative for
// the character height, the usual form), the size in points that follows from it, a colour and
// a style set. A new font is "MS Sans Serif", 8 points (height -11), window-text colour, no style.
// Persisted as Name, Height, Color and Style; Size is the same value as Height seen in points.
class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::string Name READ Name WRITE SetName)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Size READ Size WRITE SetSize STORED false)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(forms::TFontStyles Style READ Style WRITE SetStyle)
  public:
    explicit TFont(QObject* owner = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& v) { name_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles v) { style_ = v; }

    // Copies name, height, colour and style.
    void Assign(const TFont& other);
    bool operator==(const TFont& o) const;

  private:
    std::string name_ = "MS Sans Serif";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
};

}  // namespace forms
