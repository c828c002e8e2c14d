/*
 * Keeps published events in a list, found by name; for a duplicate name the first one wins.
 */
#include "forms/component.h"

#include "forms/event.h"

namespace forms {

TComponent::TComponent(QObject* owner) : QObject(owner) {}

TEventBase* TComponent::findEvent(const std::string& name) const {
    for (const auto& [n, e] : events_)
        if (n == name) return e;
    return nullptr;
}

// Stores a pointer, so the event must outlive its entry.
void TComponent::publishEvent(const std::string& name, TEventBase& event) {
    events_.emplace_back(name, &event);
}

}  // namespace forms
