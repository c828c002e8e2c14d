/*
 * Checks the font and colour values on their own and then their conversion to and from Qt's QFont,
 * QColor and palette.
 */
#include "forms/font.h"

#include "forms/qt_color.h"
#include "forms/qt_font.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

using namespace forms;

TEST(Font, StartsAsTheDefaultUserInterfaceFont) {
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Color(), clWindowText);
    EXPECT_EQ(f.Style(), TFontStyles());
}

TEST(Font, SizeAndHeightConvertAt96DotsPerInch) {
    // Height is the negated size * 96 / 72, rounded: 10 gives 13.33 and so -13, and back again 13
    // * 72 / 96 = 9.75 gives 10.
    const std::pair<int, int> cases[] = {{8, -11}, {10, -13}, {14, -19}, {18, -24}, {0, 0}};
    for (const auto& [size, height] : cases) {
        TFont f;
        f.SetSize(size);
        EXPECT_EQ(f.Height(), height) << size;
        EXPECT_EQ(f.Size(), size) << size;
    }
}

TEST(Color, PlainColoursHoldRedInTheLowestByte) {
    EXPECT_EQ(toQColor(clTeal), QColor(0, 128, 128));
    EXPECT_EQ(toQColor(clFuchsia), QColor(255, 0, 255));
    // Read in the common RRGGBB order this would be blue. Fuchsia cannot reveal swapped bytes, as
    // its red and blue are equal.
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(fromQColor(QColor(0, 128, 128)), clTeal);
}

TEST(Color, SystemReferencesResolveThroughThePalette) {
    // The constant is negative as a signed number, hence the cast before comparing bits.
    EXPECT_EQ(static_cast<uint32_t>(clWindowText), 0x80000008u);
    EXPECT_TRUE(isSystemColor(clWindowText));
    EXPECT_FALSE(isSystemColor(clWhite));
    // Expected values come from the current palette, so the test does not depend on the desktop
    // theme.
    EXPECT_EQ(toQColor(clWindowText), QGuiApplication::palette().color(QPalette::Text));
    EXPECT_EQ(toQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Font, AppliesFaceStyleAndColourToAWidget) {
    TFont f;
    f.SetName("Arial");
    f.SetSize(18);
    f.SetColor(clTeal);
    f.SetStyle(fsBold | fsUnderline);
    QLabel label("Ejemplo");
    applyTo(f, label);
    EXPECT_EQ(label.font().family(), "Arial");
    EXPECT_EQ(label.font().pointSize(), 18);
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.font().italic());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 128, 128));

    // Starts from the defaults, so the matching values can only come from the label. Colour is not
    // compared, because a QFont holds none.
    TFont back;
    assignQFont(back, label.font());
    EXPECT_EQ(back.Name(), "Arial");
    EXPECT_EQ(back.Size(), 18);
    EXPECT_EQ(back.Style(), fsBold | fsUnderline);
}
