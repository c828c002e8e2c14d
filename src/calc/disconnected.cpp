/*
 * Builds the one Disconnected error, putting a fixed sentence in front of the caller's reason.
 */
#include "disconnected.h"

#include "automation/error.h"

namespace calc {

void throwDisconnected(const std::string& reason) {
    throw automation::AutomationError(
        automation::ErrorCode::Disconnected,
        "The object invoked has disconnected from its clients: " + reason);
}

}  // namespace calc
