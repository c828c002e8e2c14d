#pragma once

#include <QObject>
#include <cstdint>

namespace forms {
Q_NAMESPACE

// Font styles as bits of one byte: bold 1, italic 2, underline 4, strike-out 8. Persisted by
// their names.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

}  // namespace forms

Q_DECLARE_OPERATORS_FOR_FLAGS(forms::TFontStyles)
