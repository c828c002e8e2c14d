#pragma once

#include <QObject>
#include <string>
#include <utility>
#include <vector>

namespace forms {

class TEventBase;

// Base of the non-visual components a form holds. The owner (the QObject parent) destroys the
// component; its name is the object name, by which design documents refer to it.
//
// Persistence: published properties are Q_PROPERTYs, written by writeDesign and applied by
// loadDesign (see design.h for the rules); events are TEvent members published with
// publishEvent, persisted by handler name.
class TComponent : public QObject {
    Q_OBJECT
  public:
    explicit TComponent(QObject* owner = nullptr);

    QObject* Owner() const { return parent(); }
    std::string Name() const { return objectName().toStdString(); }
    void SetName(const std::string& name) { setObjectName(QString::fromStdString(name)); }

    // Below the component surface: the published events in the order of publication.
    const std::vector<std::pair<std::string, TEventBase*>>& publishedEvents() const {
        return events_;
    }
    TEventBase* findEvent(const std::string& name) const;

  protected:
    void publishEvent(const std::string& name, TEventBase& event);

  private:
    std::vector<std::pair<std::string, TEventBase*>> events_;
};

}  // namespace forms
