/*
 * Starts a program with fork and execvp, waits for it and returns its time and peak memory. A
 * failed child ends the whole process, so a caller only ever gets figures of a successful run.
 */
#include "child_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv, const std::string& timeFile) {
    const auto start = std::chrono::steady_clock::now();
    // Puts our buffered lines out ahead of whatever the child prints.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; the parent sees the nonzero status.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Returns the usage of this child alone, not a total over earlier ones.
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    double seconds = took.count();
    if (!timeFile.empty()) {
        if (FILE* f = std::fopen(timeFile.c_str(), "r")) {
            if (std::fscanf(f, "%lf", &seconds) != 1) seconds = took.count();
            std::fclose(f);
        }
    }
    return {seconds, usage.ru_maxrss};
}

}  // namespace bench
