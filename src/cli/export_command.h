#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export_options.h"

namespace data {
class TDataSet;
}

namespace cli {

// Exit statuses of exceldatos-export.
enum ExitStatus { kSuccess = 0, kFailed = 1, kUsage = 2 };

// Problems found while reading the source: the first ones, and how many there were in all.
struct ReadProblems {
    std::vector<std::string> shown;
    int64_t count = 0;
};

// How a run names its source, whatever the dataset behind it.
struct SourceDescription {
    std::string name;         // in the result line: the table, or the database, password masked
    std::string fieldsOwner;  // in --fields errors: "the table ...", "the result of the query ..."
    std::function<ReadProblems()> problems;  // read after the export
};

// One run of the tool: opens the dBase table or the query, exports it through a TExceldatos into a
// new workbook of the in-process spreadsheet or of a Calc it starts, saves the workbook and
// closes that spreadsheet; or exports into a running Calc, saves the workbook when asked and
// leaves Calc running.
// Messages go to standard error, the one-line result to standard output.
class ExportCommand {
  public:
    explicit ExportCommand(ExportOptions options) : options_(std::move(options)) {}

    // Returns the exit status; errors have been printed.
    int run();

  private:
    // Everything after the source is open: the component, progress, save, warnings, result.
    int exportFrom(data::TDataSet& dataset, const SourceDescription& source);

    ExportOptions options_;
};

}  // namespace cli
