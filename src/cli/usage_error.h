#pragma once

#include <stdexcept>

namespace cli {

// A command line that cannot be run as given: the message says which argument and why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cli
