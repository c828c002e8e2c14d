#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "uno.h"

namespace calc {

// The documents handed out to callers, followed: each gets a listener that hears (on the
// bridge's thread) when Calc closes it, so that check() tells a closed one without a remote
// call.
class DocumentWatch {
  public:
    bool watches(const Reference<css::frame::XModel>& model) const {
        return watched_.count(model.get()) != 0;
    }
    // Adds the listener to `model`: a remote call, to be run under the session's run(). A
    // failure leaves the document unwatched.
    void watch(const Reference<css::frame::XModel>& model);
    // Disconnected when `model` was closed in Calc.
    void check(const Reference<css::frame::XModel>& model) const;

  private:
    std::map<const void*, Reference<css::frame::XModel>> watched_;
    // Shared with the listeners, which may outlive this.
    std::shared_ptr<std::mutex> closedMutex_ = std::make_shared<std::mutex>();
    std::shared_ptr<std::map<const void*, bool>> closed_ =
        std::make_shared<std::map<const void*, bool>>();
};

}  // namespace calc
