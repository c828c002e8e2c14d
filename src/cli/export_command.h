#pragma once

#include "export_options.h"

namespace cli {

class SourceList;

// Exit statuses of exceldatos-export.
enum ExitStatus { kSuccess = 0, kFailed = 1, kUsage = 2 };

// One run of the tool: opens the dBase tables, or the tables and queries of the database, and
// exports each through one TExceldatos into a sheet of its own of one new workbook of the
// in-process spreadsheet or of a Calc it starts, saves the workbook and closes that spreadsheet;
// or exports into a running Calc, saves the workbook when asked and leaves Calc running.
// Messages go to standard error, the one-line result to standard output.
class ExportCommand {
  public:
    explicit ExportCommand(ExportOptions options) : options_(std::move(options)) {}

    // Returns the exit status; errors have been printed.
    int run();

  private:
    // Everything after the sources are open: the component, progress, save, warnings, result.
    int exportFrom(SourceList& sources);

    ExportOptions options_;
};

}  // namespace cli
