/*
 * Builds a bar of ten buttons that drive the dataset behind a data source. A click goes to
 * BtnClick, which calls the matching dataset method and shows an error in a message box. The
 * source's signals and the end of BtnClick lead to updateButtons, which works out anew from the
 * dataset's state which buttons are enabled. The enumerator's value is the index into the button
 * table, the button array and the list of enabled flags, so all of them must keep the same order.
 */
#include "data_controls/navigator.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

namespace data_controls {

namespace {

struct ButtonInfo {
    const char* name;
    const char* glyph;
    const char* hint;
};

// Entry i belongs to the TNavigateBtn of value i; the constructor casts the index to the
// enumerator.
const ButtonInfo kButtons[] = {
    {"nbFirst", "|◀", "Primer registro"},   {"nbPrior", "◀", "Registro anterior"},
    {"nbNext", "▶", "Registro siguiente"},  {"nbLast", "▶|", "Último registro"},
    {"nbInsert", "+", "Insertar registro"}, {"nbDelete", "−", "Borrar registro"},
    {"nbEdit", "▲", "Editar registro"},     {"nbPost", "✔", "Grabar cambios"},
    {"nbCancel", "✖", "Cancelar cambios"},  {"nbRefresh", "↻", "Refrescar datos"},
};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(kButtons[i].name);
        b->setText(QString::fromUtf8(kButtons[i].glyph));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A click leaves the keyboard focus where it was, for example in the edit control being
        // filled in.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        auto which = static_cast<TNavigateBtn>(i);
        connect(b, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        buttons_[i] = b;
    }
    resize(240, 25);
    updateButtons();
}

// Turning hints off sets empty tooltips, which Qt does not show.
void TDBNavigator::SetShowHint(bool on) {
    showHint_ = on;
    for (int i = 0; i < 10; ++i)
        buttons_[i]->setToolTip(on ? QString::fromUtf8(kButtons[i].hint) : QString());
}

data::TDataSet* TDBNavigator::dataSet() const {
    return source_ ? source_->DataSet() : nullptr;
}

void TDBNavigator::SetDataSource(data::TDataSource* source) {
    // Without this the old source would go on updating the bar, and setting the same source twice
    // would connect it twice.
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source) {
        for (auto signal : {&data::TDataSource::dataSetChanged, &data::TDataSource::recordChanged,
                            &data::TDataSource::dataChanged, &data::TDataSource::stateChanged})
            connect(source, signal, this, &TDBNavigator::updateButtons);
    }
    // Called directly, as the new source need not send a signal, and with no source the buttons
    // have to be disabled.
    updateButtons();
}

void TDBNavigator::updateButtons() {
    data::TDataSet* ds = dataSet();
    bool active = ds && ds->Active();
    bool editing = active && (ds->State() == data::dsEdit || ds->State() == data::dsInsert);
    bool browsing = active && !editing;
    bool canModify = active && ds->CanModify();
    bool hasRecord = active && ds->RecNo() > 0;
    // The test of active comes first, so a null dataset is never dereferenced; without an active
    // one both ends count as reached, which disables the four moves.
    bool bof = !active || ds->Bof();
    bool eof = !active || ds->Eof();
    // In enumerator order. Browsing the first of several records of a writable table disables
    // First, Prior, Post and Cancel and enables the rest. While editing, Insert, Edit and Refresh
    // are off, but Delete stays on if there is a record.
    const bool enabled[] = {
        active && !bof,
        active && !bof,
        active && !eof,
        active && !eof,
        canModify && browsing,
        canModify && hasRecord,
        canModify && browsing && hasRecord,
        editing,
        editing,
        browsing,
    };
    for (int i = 0; i < 10; ++i) buttons_[i]->setEnabled(enabled[i]);
}

// Can also be called from code, and does not look at whether the button is enabled: beyond an
// inactive dataset, refusing is left to the dataset.
void TDBNavigator::BtnClick(TNavigateBtn which) {
    data::TDataSet* ds = dataSet();
    if (!ds || !ds->Active()) return;
    try {
        switch (which) {
            case nbFirst:
                ds->First();
                break;
            case nbPrior:
                ds->Prior();
                break;
            case nbNext:
                ds->Next();
                break;
            case nbLast:
                ds->Last();
                break;
            case nbInsert:
                ds->Insert();
                break;
            case nbDelete:
                // With confirmation off the question is skipped by short-circuit; any answer but
                // Yes leaves the record alone.
                if (!confirmDelete_ ||
                    QMessageBox::question(this, QString(),
                                          QString::fromUtf8("¿Borrar el registro?")) ==
                        QMessageBox::Yes)
                    ds->Delete();
                break;
            case nbEdit:
                ds->Edit();
                break;
            case nbPost:
                ds->Post();
                break;
            case nbCancel:
                ds->Cancel();
                break;
            case nbRefresh:
                ds->Refresh();
                break;
        }
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QString(), QString::fromStdString(e.what()));
    }
    // Runs after an error too, as the dataset may have changed state before it failed.
    updateButtons();
}

}  // namespace data_controls
