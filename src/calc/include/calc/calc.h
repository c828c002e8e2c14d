#pragma once

#include <string>

// The second provider of "Excel.Application": a LibreOffice Calc process driven through UNO.
namespace calc {

// Which spreadsheet answers "Excel.Application" in a program.
enum class Provider { InProcess, Calc };

// The provider EXCELDATOS_SPREADSHEET names: unset or empty is the in-process spreadsheet,
// "calc" is LibreOffice Calc. Throws std::invalid_argument naming any other value.
Provider providerFromEnvironment();
// Reads a provider's name as the command line and the environment give it ("calc",
// "in-process", without regard to ASCII case); throws std::invalid_argument naming an unknown one.
Provider providerNamed(const std::string& name);

// Whether this build holds the Calc provider (LibreOffice's SDK was found when it was built).
bool available();

// A UNO connection string: "pipe,name=exceldatos-<user>".
std::string defaultConnection();
// EXCELDATOS_CALC_CONNECTION when set and not empty, else the default.
std::string connectionFromEnvironment();

// Serves "Excel.Application" from LibreOffice Calc, in place of any class registered before:
// creating an instance starts a Calc of its own (a private profile, so it never shares a process
// with the user's LibreOffice); getting the running instance connects to the Calc listening on
// `connection`. Throws std::runtime_error when the build has no Calc provider.
void registerApplication(const std::string& connection);

}  // namespace calc
