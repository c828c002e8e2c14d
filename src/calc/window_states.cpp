#include "window_states.h"

namespace calc {

WindowState& WindowStates::of(const Reference<css::frame::XModel>& model) {
    auto& entry = windows_[model.get()];
    if (!entry.first.is()) entry.first = model;
    return entry.second;
}

}  // namespace calc
