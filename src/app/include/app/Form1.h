#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "automation/variant.h"
#include "forms/form.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace data {
class TTable;
class TDataSource;
}  // namespace data

namespace data_controls {
class TDBGrid;
class TDBNavigator;
}  // namespace data_controls

namespace forms {
class TStringList;
}

namespace exceldatos {
class TExceldatos;
}

namespace app {

class TSaveDialog;
class TStatusBar;

// The main window, "Exportación de datos a Excel": the table "Clientes.dbf" in a grid, and one
// button per operation of the export component edDatos. Each handler calls one operation and
// then shows the component's state again in the two lists and the two status-bar panels.
// The non-visual components' settings come from the window's design document.
class TForm1 : public forms::TForm {
    Q_OBJECT
  public:
    // Creates the components and controls, applies the design document (which opens Table1)
    // and runs FormCreate. Throws when the design cannot be applied, e.g. when the table cannot
    // be opened.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    data::TTable* Table1;
    data::TDataSource* DataSource1;
    exceldatos::TExceldatos* edDatos;
    TSaveDialog* sdia;

    data_controls::TDBNavigator* DBNavigator1;
    data_controls::TDBGrid* DBGrid1;
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* lb;
    QListWidget* lbs;
    QToolButton* Button5;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button2;
    QPushButton* Button6;
    QPushButton* Button7;
    TStatusBar* st1 = nullptr;

    void FormCreate();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Asked when the window is about to close, after the spreadsheet edDatos started has closed;
    // false keeps the window open.
    std::function<bool()> OnCloseQuery;

    void edDatosExportTitleBarField(QObject* Sender, const std::string& FieldName,
                                    automation::Variant& Fielddata, bool& cancel);
    void edDatosExportDataField(QObject* Sender, const std::string& FieldName,
                                automation::Variant& Fielddata, bool& cancel);

  signals:
    // The window was closed by the user or by close(), the spreadsheets having agreed.
    void closed();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void createComponents();
    void createControls();
    void createButtons();
    void createStatusBar();
    void connectHandlers();
    void setTabOrders();

    void RefreshLists();
    void RefreshPanels();
    void SetBookPanel();
    void SetSheetPanel();
    static void CopyItems(QListWidget* list, const forms::TStringList& items);
    void SetControlsEnabled(bool on);
    bool CanClose();

    bool centred_ = false;
};

}  // namespace app
