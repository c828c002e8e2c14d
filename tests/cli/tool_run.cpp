/*
 * Starts the export tool as a child process and gathers its status and output for the tests. Two
 * of the runs go through QProcess and share resultOf, which empties both pipes once the run is
 * over. The terminal run forks by itself, because a pipe would not look like a terminal to the
 * tool. The remaining functions turn workbooks and text into strings and lines that tests can
 * compare.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "file_readers.h"

namespace {

// The status (-1 when the tool did not exit normally) and the output of a finished run.
ToolRun resultOf(QProcess& p) {
    ToolRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

}  // namespace

ToolRun runTool(const QStringList& args, const QString& dir, std::function<void()> inChild) {
    QProcess p;
    p.setWorkingDirectory(dir);
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(EXPORT_TOOL, args);
    p.waitForFinished(60000);
    return resultOf(p);
}

ToolRun runToolAndSignal(const QStringList& args, const QString& dir,
                         const std::function<bool()>& ready, int signal) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(EXPORT_TOOL, args);
    p.waitForStarted();
    // The short wait is both the pause between two calls of ready and the way QProcess learns that
    // the tool has ended.
    for (int i = 0; i < 3000 && p.state() == QProcess::Running && !ready(); ++i)
        p.waitForFinished(10);
    // The signal also goes out when ready never came true. An ended process has id 0, and kill
    // with 0 would signal the tests' own process group.
    if (p.state() == QProcess::Running) ::kill(static_cast<pid_t>(p.processId()), signal);
    p.waitForFinished(60000);
    return resultOf(p);
}

std::optional<std::string> runToolOnTerminal(const QStringList& args, const QString& dir) {
    std::vector<std::string> owned{EXPORT_TOOL};
    for (const QString& a : args) owned.push_back(a.toStdString());
    std::vector<char*> argv;
    // Pointers are taken only after the last push_back, since growing the vector could move the
    // strings.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string cwd = dir.toStdString();

    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        // Only standard error stays on the terminal.
        const int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, STDOUT_FILENO);
        if (chdir(cwd.c_str()) != 0) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::string text;
    char buf[4096];
    // On Linux the read fails once the last holder of the terminal side closes it, so a negative
    // result is the normal end.
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return text;
}

std::string readWorkbook(const QString& path) {
    return writers::testing::readWorkbookLines(path.toStdString());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool hasLineStarting(const std::vector<std::string>& all, const std::string& prefix) {
    for (const std::string& l : all)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}
