/*
 * Answers each call to save a workbook with a Failed AutomationError, ignoring both arguments and
 * writing nothing.
 */
#include "automation/error.h"
#include "spreadsheet/save.h"

namespace spreadsheet {

std::string saveWorkbookFile(const WorkbookSource&, const std::string&) {
    throw automation::AutomationError(automation::ErrorCode::Failed,
                                      "Saving workbooks is not available in this build");
}

}  // namespace spreadsheet
