#pragma once

#include <QFrame>
#include <QSet>

class QListWidget;
class QListWidgetItem;

namespace spreadsheet {

// The list an autofilter button drops down: the column's values, each with a check box, and
// "(Seleccionar todo)" first. "Aceptar" reports the values left unchecked.
class FilterPopup : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kMaxValues = 10000;
    static inline const QString kSelectAll = QStringLiteral("(Seleccionar todo)");
    static inline const QString kBlanks = QStringLiteral("(Vacías)");

    FilterPopup(QWidget* parent, int column, const QStringList& values,
                const QSet<QString>& hidden);
    QListWidget* list() const { return list_; }

  signals:
    void chosen(int column, QSet<QString> hidden);

  private:
    void toggle(QListWidgetItem* item);
    void accept();
    QString valueOf(int row) const;

    QListWidget* list_;
    int column_;
};

}  // namespace spreadsheet
