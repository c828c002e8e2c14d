#pragma once

#include <functional>
#include <string>
#include <utility>

#include "forms/handler_registry.h"

namespace forms {

// An optional callback of a component. It remembers the name of the form method it was bound
// to, so that a design document can persist it.
class TEventBase {
  public:
    enum class BindResult { Bound, NoHandler, WrongParameters };

    virtual ~TEventBase() = default;
    virtual bool assigned() const = 0;
    virtual void clear() = 0;
    // Binds the handler registered under name.
    virtual BindResult bind(const THandlerRegistry& handlers, const std::string& name) = 0;
    // The handler's name; empty for a callback assigned in code.
    const std::string& handlerName() const { return handlerName_; }

  protected:
    std::string handlerName_;
};

// An event with the parameters A. Calling an unassigned event does nothing. Declare one as a
// member and publish it in the component's constructor:
//   using TOnBeforeConnectEvent = forms::TEvent<QObject* /*Sender*/, bool& /*Cancel*/>;
//   TOnBeforeConnectEvent OnBeforeConnect;            // member
//   publishEvent("OnBeforeConnect", OnBeforeConnect);  // constructor
template <class... A>
class TEvent : public TEventBase {
  public:
    using Handler = std::function<void(A...)>;

    TEvent& operator=(Handler h) {
        assign(std::move(h), {});
        return *this;
    }
    void assign(Handler h, std::string name) {
        fn_ = std::move(h);
        handlerName_ = fn_ ? std::move(name) : std::string();
    }
    bool assigned() const override { return static_cast<bool>(fn_); }
    explicit operator bool() const { return assigned(); }
    void clear() override { assign(nullptr, {}); }

    void operator()(A... args) const {
        if (fn_) fn_(std::forward<A>(args)...);
    }

    BindResult bind(const THandlerRegistry& handlers, const std::string& name) override {
        const std::any* h = handlers.find(name);
        if (!h) return BindResult::NoHandler;
        const Handler* fn = std::any_cast<Handler>(h);
        if (!fn) return BindResult::WrongParameters;
        assign(*fn, name);
        return BindResult::Bound;
    }

  private:
    Handler fn_;
};

}  // namespace forms
