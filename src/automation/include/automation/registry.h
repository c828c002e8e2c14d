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

// How a class reaches an instance running outside the table (in another process): called by
// getActiveObject when the table lists none. It returns the instance, or throws an
// AutomationError saying why none answers. A null function removes it.
void registerActiveLookup(std::string_view progId, Factory lookup);

// The active instance: the latest one in the table, else the one the class's lookup reaches;
// AutomationError "Operation unavailable" when none runs.
ObjectRef getActiveObject(std::string_view progId);

}  // namespace automation
