#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace automation {

// Codes in the spirit of the HRESULTs an automation client sees.
enum class ErrorCode : uint32_t {
    Failed = 0x80004005u,                // generic failure
    MemberNotFound = 0x80020003u,        // no member of that name, or not readable/writable
    TypeMismatch = 0x80020005u,          // a value or argument of the wrong type
    Overflow = 0x8002000Au,              // a number out of the target type's range
    BadParamCount = 0x8002000Eu,         // wrong number of arguments
    NoObject = 0x80004003u,              // a call on a value that holds no object
    Disconnected = 0x80010108u,          // the server behind the object has ended
    OperationUnavailable = 0x800401E3u,  // no running instance
    InvalidClassString = 0x800401F3u,    // unknown programmatic identifier
};

// The one exception type of the automation layer. Its message is complete and can be shown to a
// user as it is.
class AutomationError : public std::runtime_error {
  public:
    AutomationError(ErrorCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}

    ErrorCode code() const noexcept { return code_; }

  private:
    ErrorCode code_;
};

}  // namespace automation
