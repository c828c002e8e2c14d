#pragma once

#include <QObject>

#include "forms/font.h"

class QWidget;

namespace forms {

// The font dialog: face name, size in points (no limits), bold, italic, and the effects
// underline, strike-out and colour, with a sample. Font() holds the font shown when Execute
// opens the dialog and, after the user confirms, the font chosen; a cancel leaves it as it was.
//
// The modal dialog is a TDialog titled "Fuente" whose controls carry these object names, for
// tests that answer it: cbName (editable combo box), sbSize (spin box), chBold, chItalic,
// chUnderline, chStrikeOut (check boxes), cbColor (combo box whose item data is the TColor),
// lbSample, btnAceptar, btnCancelar.
class TFontDialog : public QObject {
    Q_OBJECT
  public:
    explicit TFontDialog(QObject* owner = nullptr);

    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }

    // Shows the dialog modally; true when the user confirmed it.
    bool Execute(QWidget* parent = nullptr);

  private:
    TFont font_;
};

}  // namespace forms
