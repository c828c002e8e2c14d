/*
 * Remembers which documents were closed, so that a call on one is refused as Disconnected. watch()
 * attaches a listener that sets a flag under the model's pointer, and check() looks that flag up;
 * one mutex guards both sides.
 */
#include "document_watch.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/implbase1.hxx>

#include "automation/translation.h"
#include "surface/rules.h"

namespace calc {

namespace {

// Notes that a document was closed.
class DocumentListener : public cppu::WeakImplHelper1<css::lang::XEventListener> {
  public:
    // The mutex and the map are held by shared pointer because the document keeps the listener,
    // which can therefore outlive the DocumentWatch.
    DocumentListener(std::shared_ptr<std::mutex> mutex,
                     std::shared_ptr<std::map<const void*, bool>> closed, const void* key)
        : mutex_(std::move(mutex)), closed_(std::move(closed)), key_(key) {}
    void SAL_CALL disposing(const css::lang::EventObject&) override {
        std::lock_guard lock(*mutex_);
        (*closed_)[key_] = true;
    }

  private:
    std::shared_ptr<std::mutex> mutex_;
    std::shared_ptr<std::map<const void*, bool>> closed_;
    const void* key_;
};

}  // namespace

void DocumentWatch::watch(const Reference<css::frame::XModel>& model) {
    Reference<css::lang::XComponent>(model, UNO_QUERY_THROW)
        ->addEventListener(new DocumentListener(closedMutex_, closed_, model.get()));
    watched_[model.get()] = model;
}

void DocumentWatch::check(const Reference<css::frame::XModel>& model) const {
    std::lock_guard lock(*closedMutex_);
    auto it = closed_->find(model.get());
    // A model with no entry, whether still open or not watched, passes.
    if (it != closed_->end() && it->second)
        surface::disconnected(EXCELDATOS_TR("calc", "the workbook was closed in LibreOffice Calc"));
}

}  // namespace calc
