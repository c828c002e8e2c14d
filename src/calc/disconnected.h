#pragma once

#include <string>

namespace calc {

// AutomationError (Disconnected): "The object invoked has disconnected from its clients: " and
// `reason`, the wording of every call the provider refuses for a lost connection or a closed
// document.
[[noreturn]] void throwDisconnected(const std::string& reason);

}  // namespace calc
