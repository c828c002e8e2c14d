#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace app {

// The save-file dialog a form holds as a component: asks for the name of a file to write.
// DefaultExt is appended to a name typed without an extension, or, once a file type of Filter
// that names one extension ("Libro (*.xlsx)") is chosen, that one. An existing file may be chosen
// without being asked about it.
class TSaveDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  public:
    explicit TSaveDialog(QObject* owner = nullptr);

    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& v) { defaultExt_ = v; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& v) { fileName_ = v; }
    QString Filter() const { return filter_; }
    void SetFilter(const QString& v) { filter_ = v; }
    QString Title() const { return title_; }
    void SetTitle(const QString& v) { title_ = v; }

    // Shows the dialog modally over the owner's window. True when the user confirmed a name,
    // which FileName then holds (an absolute path); false when cancelled.
    bool Execute();

  private:
    QWidget* ownerWindow() const;

    QString defaultExt_;
    QString fileName_;
    QString filter_;
    QString title_;
};

}  // namespace app
