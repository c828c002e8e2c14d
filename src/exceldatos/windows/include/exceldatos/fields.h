#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "forms/bit_btn.h"
#include "forms/dialog.h"

namespace exceldatos {

// The field chooser: the available fields on the left (L1), the current ones on the right (L2),
// and four buttons that move the selected field or all of them. Items keep the order in which
// they were added; a moved item goes to the end of the other list. Ends with forms::mrOk from
// "Aceptar" and forms::mrCancel from "Cancelar", Escape or the close box.
class TfrmFields : public forms::TDialog {
    Q_OBJECT
  public:
    explicit TfrmFields(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QListWidget* L1;
    QListWidget* L2;
    QPushButton* B1;
    QPushButton* B2;
    QPushButton* B3;
    QPushButton* B4;
    forms::TBitBtn* btnAceptar;
    forms::TBitBtn* btnCancelar;

    void B1Click();
    void B2Click();
    void B3Click();
    void B4Click();

    static std::vector<std::string> Items(const QListWidget* list);
    static void SetItems(QListWidget* list, const std::vector<std::string>& items);
    static void AddItem(QListWidget* list, const std::string& item);

  private:
    void createControls();
    static void moveAll(QListWidget* from, QListWidget* to);
    static void moveSelected(QListWidget* from, QListWidget* to);
};

}  // namespace exceldatos
