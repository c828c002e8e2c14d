/*
 * Turns SIGINT and SIGTERM into an orderly end while keeping the real work out of the signal
 * handler. The handler sends the signal's number through a pipe to a thread blocked on the other
 * end, which reports, cleans up and exits; a shared flag keeps the main thread waiting meanwhile.
 */
#include "interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

#include "data/query.h"
#include "writers/save.h"

namespace cli {

namespace {

int wakeUp[2] = {-1, -1};
std::atomic<bool> stopping{false};

// Only what is safe in a signal handler: one write to the pipe.
extern "C" void onSignal(int signal) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &number, 1);
    errno = saved;
}

void watch() {
    unsigned char signal = 0;
    while (::read(wakeUp[0], &signal, 1) < 0 && errno == EINTR) {
    }
    // Set before the cancelling below, so a main thread that fails because of it already finds the
    // flag up.
    stopping = true;
    std::fprintf(stderr,
                 "%sexceldatos-export: stopped by %s before the export ended; nothing was saved.\n",
                 isatty(STDERR_FILENO) ? "\n" : "", signal == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stderr);
    writers::abandonSaves();
    data::cancelRunningQueries();
    ::_exit(128 + signal);
}

}  // namespace

void holdIfInterrupted() {
    while (stopping) ::pause();
}

void stopOnInterruption() {
    if (::pipe2(wakeUp, O_CLOEXEC) != 0) return;
    std::thread(watch).detach();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace cli
