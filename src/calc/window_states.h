#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "uno.h"

namespace calc {

// What a window shows, kept here because Calc applies it only when the panes are frozen.
struct WindowState {
    int32_t scrollRow = 1;
    int32_t scrollCol = 1;
    int32_t splitRow = 0;
    int32_t splitCol = 0;
    bool frozen = false;  // as last set here
};

// The window state of each document, made on first use and kept while the connection lasts.
class WindowStates {
  public:
    WindowState& of(const Reference<css::frame::XModel>& model);
    void clear() { windows_.clear(); }

  private:
    std::map<const void*, std::pair<Reference<css::frame::XModel>, WindowState>> windows_;
};

}  // namespace calc
