#pragma once

#include <string>

// The second provider of "Excel.Application": a LibreOffice Calc process driven through UNO.
// Programs load it as a plugin through the providers layer (calc/plugin.h); tests and benchmarks
// link it in.
namespace calc {

// Serves "Excel.Application" from LibreOffice Calc, in place of any class registered before:
// creating an instance starts a Calc of its own (a private profile, so it never shares a process
// with the user's LibreOffice); getting the running instance connects to the Calc listening on
// `connection`.
void registerApplication(const std::string& connection);

}  // namespace calc
