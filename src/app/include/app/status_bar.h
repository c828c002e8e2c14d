#pragma once

#include <QWidget>
#include <vector>

class QLabel;

namespace app {

// A bar of text panels along the bottom edge of its window. Every panel but the last has its
// own width; the last takes at least its width and whatever room is left.
class TStatusBar : public QWidget {
    Q_OBJECT
  public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Adds a panel of the given width and text; returns its index.
    int AddPanel(int width, const QString& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QLabel* Panel(int index) const { return panels_.at(index).label; }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    struct PanelSlot {
        QLabel* label;
        int width;
    };
    void layoutPanels();

    std::vector<PanelSlot> panels_;
};

}  // namespace app
