#pragma once

#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a run of exceldatos-export gave.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool in dir with standard output and error on pipes. inChild runs in the child
// between fork and exec (limits, signal dispositions, redirections). A tool killed by a signal
// has status -1.
ToolRun runTool(const QStringList& args, const QString& dir, std::function<void()> inChild = {});
// Runs the tool in dir and sends it signal as soon as ready() is true (asked every 10 ms, for at
// most 30 s); the run as it ended.
ToolRun runToolAndSignal(const QStringList& args, const QString& dir,
                         const std::function<bool()>& ready, int signal);
// Runs the tool in dir with standard error on a terminal; returns everything it printed there,
// nothing when no pseudo-terminal can be had.
std::optional<std::string> runToolOnTerminal(const QStringList& args, const QString& dir);
// The cells of the workbook's first sheet as lines (see readWorkbookLines); empty when
// unreadable.
std::string readWorkbook(const QString& path);
// The lines of a text, and whether one of them starts with prefix.
std::vector<std::string> lines(const std::string& text);
bool hasLineStarting(const std::vector<std::string>& all, const std::string& prefix);
