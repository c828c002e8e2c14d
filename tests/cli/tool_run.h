#pragma once

#include <QStringList>
#include <optional>
#include <string>

// What a run of exceldatos-export gave.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool in dir with standard output and error on pipes.
ToolRun runTool(const QStringList& args, const QString& dir);
// Runs the tool in dir with standard error on a terminal; returns everything it printed there,
// nothing when no pseudo-terminal can be had.
std::optional<std::string> runToolOnTerminal(const QStringList& args, const QString& dir);
// The cells of the workbook as lines, as read_workbook.py prints them; empty when unreadable.
std::string readWorkbook(const QString& path);
