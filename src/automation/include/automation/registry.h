#pragma once

#include <functional>
#include <string_view>

#include "automation/object.h"

namespace automation {

using Factory = std::function<ObjectRef()>;

// Programmatic identifiers ("Excel.Application") are matched without regard to ASCII case.
void registerClass(std::string_view progId, Factory factory);
void unregisterClass(std::string_view progId);

// A new instance of the class registered under progId; AutomationError "Invalid class string"
// when none is.
ObjectRef createObject(std::string_view progId);

// The table of running instances. It does not own or keep alive what it lists: an instance
// registers itself when it starts and revokes itself when it ends. The latest registered
// instance of a progId is the active one.
void registerActiveObject(std::string_view progId, Object* obj);
void revokeActiveObject(std::string_view progId, Object* obj);

// The active instance; AutomationError "Operation unavailable" when none runs.
ObjectRef getActiveObject(std::string_view progId);

}  // namespace automation
