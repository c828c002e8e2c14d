#pragma once

#include "exceldatos/param_values.h"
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
// condition lines and the start cell. The export component loads it from its values, runs it
// and stores it back into values.
class TfrmParam : public forms::TDialog {
    Q_OBJECT
  public:
    explicit TfrmParam(QWidget* parent = nullptr);

    // Shows the values in the widgets, the fonts also on their sample labels.
    void Load(const TParamValues& values);
    // The values the widgets hold. An empty start edit is taken, and shown, as -1; a start
    // that is no number is a conversion error, thrown before anything is read.
    TParamValues Store();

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
    QCheckBox* chAutoFit;
    QCheckBox* chFreezeHeader;
    QCheckBox* chAutoFilter;
    QCheckBox* chTypedValues;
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
