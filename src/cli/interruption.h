#pragma once

namespace cli {

// From here on SIGINT and SIGTERM end the run cleanly: a watcher thread, woken by the signal
// handler through a pipe, prints one line, removes the file a save is writing, cancels the
// queries running on their servers and ends the process with status 128 + the signal's number
// (130, 143).
void stopOnInterruption();
// Called by the main thread before it reports an outcome: while an interruption is being handled
// it never returns, so that the watcher's status and line are the run's, not the failure the
// cancelled query or save gives the main thread.
void holdIfInterrupted();

}  // namespace cli
