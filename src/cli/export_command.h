#pragma once

#include "export_options.h"

namespace cli {

// Exit statuses of exceldatos-export.
enum ExitStatus { kSuccess = 0, kFailed = 1, kUsage = 2 };

// One run of the tool: opens the table, exports it through a TExceldatos into a new workbook
// of the in-process spreadsheet, saves the workbook and closes the spreadsheet. Messages go to
// standard error, the one-line result to standard output.
class ExportCommand {
  public:
    explicit ExportCommand(ExportOptions options) : options_(std::move(options)) {}

    // Returns the exit status; errors have been printed.
    int run();

  private:
    ExportOptions options_;
};

}  // namespace cli
