/*
 * Keeps three process-wide tables keyed by upper-cased progId: factories for new objects, lists of
 * running objects, and lookup functions. createObject uses only the factories, while
 * getActiveObject tries the running list first, then the lookup, and throws if neither yields an
 * object.
 */
#include "automation/registry.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/translation.h"

namespace automation {
namespace {

std::map<std::string, Factory>& classes() {
    // A function-local static is built on first use, so registration also works from static
    // initializers in other source files.
    static std::map<std::string, Factory> table;
    return table;
}

std::map<std::string, std::vector<Object*>>& running() {
    // The lists hold plain pointers and take no reference, so an object has to be revoked before
    // it is destroyed.
    static std::map<std::string, std::vector<Object*>> table;
    return table;
}

std::map<std::string, Factory>& lookups() {
    static std::map<std::string, Factory> table;
    return table;
}

}  // namespace

void registerClass(std::string_view progId, Factory factory) {
    // Registering the same progId again replaces the earlier factory.
    classes()[asciiUpper(progId)] = std::move(factory);
}

void unregisterClass(std::string_view progId) {
    classes().erase(asciiUpper(progId));
}

ObjectRef createObject(std::string_view progId) {
    auto it = classes().find(asciiUpper(progId));
    // An empty factory is treated like a class that was never registered, because calling it would
    // throw std::bad_function_call or worse.
    if (it == classes().end() || !it->second)
        throw AutomationError(
            ErrorCode::InvalidClassString,
            arg(EXCELDATOS_TR("automation", "Invalid class string: '%1'"), {progId}));
    ObjectRef obj = it->second();
    if (!obj)
        throw AutomationError(
            ErrorCode::Failed,
            arg(EXCELDATOS_TR("automation", "The class '%1' could not be created"), {progId}));
    return obj;
}

void registerActiveObject(std::string_view progId, Object* obj) {
    if (!obj) return;
    auto& list = running()[asciiUpper(progId)];
    // Removing the old entry first keeps each object in the list once and moves it to the end:
    // registering A again in [A, B] gives [B, A].
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    list.push_back(obj);
}

void revokeActiveObject(std::string_view progId, Object* obj) {
    auto it = running().find(asciiUpper(progId));
    if (it == running().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
    if (list.empty()) running().erase(it);
}

void registerActiveLookup(std::string_view progId, Factory lookup) {
    if (lookup)
        lookups()[asciiUpper(progId)] = std::move(lookup);
    else
        lookups().erase(asciiUpper(progId));
}

ObjectRef getActiveObject(std::string_view progId) {
    const std::string key = asciiUpper(progId);
    auto it = running().find(key);
    // The last registered object wins; revoking it makes the one before it active again.
    if (it != running().end() && !it->second.empty()) return ObjectRef(it->second.back());
    if (auto lookup = lookups().find(key); lookup != lookups().end()) {
        ObjectRef obj = lookup->second();
        // A lookup that returns null falls through to the same error as having no lookup.
        if (obj) return obj;
    }
    throw AutomationError(
        ErrorCode::OperationUnavailable,
        arg(EXCELDATOS_TR("automation", "Operation unavailable: no running instance of '%1'"),
            {progId}));
}

}  // namespace automation
