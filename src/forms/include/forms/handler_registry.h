#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

namespace forms {

// Event handlers of a form by name, for design documents that bind events by the name of a
// method of the form. A handler binds to an event whose parameter types are exactly its own.
//   handlers.add("edDatosExportDataField", this, &TForm1::edDatosExportDataField);
class THandlerRegistry {
  public:
    template <class... A>
    void add(const std::string& name, std::function<void(A...)> handler) {
        handlers_[name] = std::move(handler);
    }
    template <class Obj, class... A>
    void add(const std::string& name, Obj* object, void (Obj::*method)(A...)) {
        add(name, std::function<void(A...)>([object, method](A... args) {
                (object->*method)(std::forward<A>(args)...);
            }));
    }

    // The handler stored under name (a std::function), or nullptr.
    const std::any* find(const std::string& name) const;

  private:
    std::map<std::string, std::any> handlers_;
};

}  // namespace forms
