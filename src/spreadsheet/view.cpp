/*
 * Holds one replaceable factory for views; makeView calls it, or returns null while none is set.
 */
#include "spreadsheet/view.h"

namespace spreadsheet {

namespace {

ViewFactory& viewFactory() {
    static ViewFactory factory;
    return factory;
}

}  // namespace

void setViewFactory(ViewFactory factory) {
    viewFactory() = std::move(factory);
}

std::unique_ptr<View> makeView(Application& app) {
    return viewFactory() ? viewFactory()(app) : nullptr;
}

}  // namespace spreadsheet
