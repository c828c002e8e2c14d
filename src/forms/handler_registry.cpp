/*
 * Finds handlers by exact name; the result points into the map, so replacing that handler changes
 * what it refers to.
 */
#include "forms/handler_registry.h"

namespace forms {

const std::any* THandlerRegistry::find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace forms
