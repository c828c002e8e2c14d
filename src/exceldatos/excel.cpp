/*
 * Obtains the spreadsheet application by its ProgId, either as a new instance or as the one
 * already running.
 */
#include "exceldatos/excel.h"

#include "automation/registry.h"

namespace exceldatos::excel {

automation::Variant CreateApplication() {
    return automation::Variant(automation::createObject(ProgId));
}

automation::Variant GetActiveApplication() {
    return automation::Variant(automation::getActiveObject(ProgId));
}

}  // namespace exceldatos::excel
