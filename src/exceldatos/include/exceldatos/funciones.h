#pragma once

#include <cstdint>
#include <string>

namespace exceldatos {

// Choice helpers: both alternatives are evaluated by the caller before the choice.
inline std::string IfStr(bool Flag, const std::string& A, const std::string& B) {
    return Flag ? A : B;
}
inline int32_t IfInt(bool Flag, int32_t A, int32_t B) {
    return Flag ? A : B;
}

}  // namespace exceldatos
