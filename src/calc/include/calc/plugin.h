#pragma once

#include <type_traits>

// How a program calls the Calc provider's plugin: one entry point, looked up by this name, that
// serves "Excel.Application" from Calc on a UNO connection (calc::registerApplication).
extern "C" void exceldatos_serve_calc(const char* connection);

namespace calc {

inline constexpr const char* kPluginEntry = "exceldatos_serve_calc";
using PluginEntry = void (*)(const char* connection);
static_assert(std::is_same_v<decltype(&exceldatos_serve_calc), PluginEntry>);

}  // namespace calc
