#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "data/data_source.h"

class QToolButton;

namespace data_controls {

// The ten navigator buttons, in their order on the bar.
enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};

// A bar of buttons that moves through and edits the dataset of a data source. Each button is a
// child named after its kind ("nbFirst"...). Errors of the dataset are shown in a message box;
// Delete asks first while ConfirmDelete is on. Its buttons show their hints ("Primer
// registro"...) only while ShowHint is on; it is off, as in a window whose hints are off.
class TDBNavigator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(data::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
  public:
    explicit TDBNavigator(QWidget* parent = nullptr);

    data::TDataSource* DataSource() const { return source_; }
    void SetDataSource(data::TDataSource* source);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool on) { confirmDelete_ = on; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);

    QToolButton* button(TNavigateBtn which) const { return buttons_[which]; }
    // Does what the button does.
    void BtnClick(TNavigateBtn which);

  private:
    void updateButtons();
    data::TDataSet* dataSet() const;

    QPointer<data::TDataSource> source_;
    std::array<QToolButton*, 10> buttons_{};
    bool confirmDelete_ = true;
    bool showHint_ = false;
};

}  // namespace data_controls
