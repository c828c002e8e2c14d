#pragma once

namespace cli {

// From here on SIGINT and SIGTERM end the run cleanly: a watcher thread, woken by the signal
// handler through a pipe, prints one line, removes the file a save is writing, cancels the
// queries running on their servers and ends the process with status 128 + the signal's number
// (130, 143).
void stopOnInterruption();

}  // namespace cli
