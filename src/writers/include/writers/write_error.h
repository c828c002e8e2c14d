#pragma once

#include <stdexcept>

namespace writers {

// The one exception type of the file writers. Its message names the file and the reason and can be
// shown to a user as it is.
class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace writers
