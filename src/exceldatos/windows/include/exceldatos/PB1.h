#pragma once

#include <QWidget>

class QProgressBar;

namespace exceldatos {

// The progress window of an export: a caption, one smooth progress bar filling the client area,
// always on top, no border icons (so no close box) and a size the user cannot change.
class TPB1 : public QWidget {
    Q_OBJECT
  public:
    explicit TPB1(QWidget* parent = nullptr);

    QProgressBar* PB;

  protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace exceldatos
