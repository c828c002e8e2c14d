#pragma once

#include "forms/dialog.h"

class QGroupBox;
class QRadioButton;
class QCheckBox;
class QPushButton;
class QLabel;
class QLineEdit;

namespace forms {
class TBitBtn;
class TFontDialog;
}  // namespace forms

namespace exceldatos {

// The dialog "Parámetros": opening mode, the three export options, the fonts of the title and
// condition lines and the start cell. The export component fills it, runs it and reads it back.
class TfrmParam : public forms::TDialog {
    Q_OBJECT
  public:
    explicit TfrmParam(QWidget* parent = nullptr);

    QGroupBox* gbExcel;
    QRadioButton* rbNewExcel;
    QRadioButton* rbNewBook;
    QRadioButton* rbNewSheet;
    QRadioButton* rbActive;
    QGroupBox* gbTitulo;
    QCheckBox* chTitle;
    QPushButton* btnFontTitle;
    QLabel* LTitle;
    QGroupBox* gbCondition;
    QCheckBox* chCondition;
    QPushButton* btnFontCondition;
    QLabel* Lcondition;
    QCheckBox* chBarTitle;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* sx;
    QLabel* Label3;
    QLineEdit* sy;
    forms::TBitBtn* btnAceptar;
    forms::TBitBtn* btnCancelar;
    forms::TFontDialog* fdTitle;
    forms::TFontDialog* fdCondition;

    // Shows a font dialog's font on its sample label.
    static void ShowSample(QLabel& label, const forms::TFontDialog& dialog);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FormCreate();
    void btnFontTitleClick();
    void btnFontConditionClick();
    void btnAceptarClick();
    void btnCancelarClick();
};

}  // namespace exceldatos
