/*
 * Opens, shares and ends connections, and sends the queued puts through them. The watchdog's
 * callback and release() both mark the bridge lost before disposing of it, and checkConnected()
 * then refuses further calls. The put queue hands its buffers to send(), which runs them as one
 * call. The watchdog holds a bare pointer to the bridge, so it has to stop before the bridge goes.
 */
#include "session.h"

#include <map>

#include "automation/error.h"

namespace calc {

Session::Session(std::unique_ptr<Bridge> bridge)
    : bridge_(std::move(bridge)),
      watchdog_([b = bridge_.get()](const std::string& reason) {
          b->lose(reason);
          b->dispose();
      }),
      puts_([this](PutQueue::Buffers& buffers) { send(buffers); }, [this] { return !lost(); }) {}

std::shared_ptr<Session> Session::connect(const std::string& connection) {
    return std::shared_ptr<Session>(new Session(Bridge::connect(connection)));
}

std::shared_ptr<Session> Session::shared(const std::string& connection) {
    // Weak pointers, so the map keeps no connection open; an expired or lost entry is replaced by
    // a new session.
    static std::map<std::string, std::weak_ptr<Session>> sessions;
    std::shared_ptr<Session> s = sessions[connection].lock();
    if (!s || s->lost()) {
        s = connect(connection);
        sessions[connection] = s;
    }
    return s;
}

Session::~Session() {
    // Queued puts still reach Calc when the last object using the connection goes.
    try {
        // Done while the watchdog still runs, so that a flush Calc does not answer is given up.
        // Nothing may be thrown out of a destructor.
        if (!lost()) flush();
    } catch (...) {
    }
    watchdog_.stop();
    puts_.clear();
    windows_.clear();
    bridge_.reset();
}

void Session::release(const std::string& reason) {
    bridge_->lose(reason);
    puts_.clear();
    bridge_->dispose();
}

void Session::checkConnected() {
    if (bridge_->lost()) bridge_->throwDisconnected();
    puts_.throwBackgroundError();
}

void Session::touch() {
    // run() counts itself as well: a flush that sends three blocks adds 4.
    ++calls_;
    watchdog_.touch();
}

void Session::watch(const Reference<css::frame::XModel>& model) {
    if (!model.is() || documents_.watches(model)) return;
    run([&] { documents_.watch(model); });
}

// Puts into a document closed in Calc are dropped: its objects say so on their next call.
void Session::send(PutQueue::Buffers& buffers) {
    run([&] {
        for (auto& b : buffers) {
            // Only the document check is caught, which skips one buffer; a failure while sending
            // ends the loop and is translated by run().
            try {
                checkDocument(b->model());
            } catch (const automation::AutomationError&) {
                continue;
            }
            b->send([this] { touch(); });
        }
    });
}

}  // namespace calc
