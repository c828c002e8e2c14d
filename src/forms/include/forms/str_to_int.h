#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace forms {

// A text that does not convert to the wanted type.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Converts an optional sign ('-' or '+') followed by decimal digits, nothing before or after,
// to a signed 32-bit integer. Anything else, and a number out of range, throws EConvertError
// "'<text>' is not a valid integer value".
int32_t StrToInt(const std::string& text);

}  // namespace forms
