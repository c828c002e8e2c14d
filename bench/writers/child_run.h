#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double seconds;  // the time the child wrote to its time file, else the whole run
    long peakKb;     // its peak resident memory
};

// Runs argv (a path, or a name looked up in PATH) in a child process and waits for it; the
// benchmark stops when the child fails. When timeFile is given and the child wrote a number of
// seconds there, that is the time reported.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& timeFile = {});

}  // namespace bench
