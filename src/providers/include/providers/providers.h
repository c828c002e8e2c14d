#pragma once

#include <string>

// The choice of the spreadsheet that answers "Excel.Application": the providers by name. The
// in-process spreadsheet is linked in; LibreOffice Calc is a plugin, loaded only when it is
// asked for, so that a program starts and exports without LibreOffice.
namespace providers {

inline constexpr const char* kInProcess = "in-process";
inline constexpr const char* kCalc = "calc";

// A provider's name as the command line and the environment give it ("calc", "In-Process",
// without regard to ASCII case; empty is the in-process one), as registered. Throws
// std::invalid_argument naming an unknown one.
std::string providerNamed(const std::string& name);
// The provider EXCELDATOS_SPREADSHEET names, read as above.
std::string providerFromEnvironment();

// Whether this build has the provider (a plugin may still fail to load).
bool built(const std::string& provider);
// Whether the provider runs in a process of its own: it is given full paths, and a workbook it
// saved stays open in it.
bool external(const std::string& provider);

// Serves "Excel.Application" from the provider, in place of any class registered before; an
// external one is reached on `connection`. Throws std::runtime_error saying why it cannot.
void serve(const std::string& provider, const std::string& connection);

// A UNO connection string: "pipe,name=exceldatos-<user>".
std::string defaultConnection();
// EXCELDATOS_CALC_CONNECTION when set and not empty, else the default.
std::string connectionFromEnvironment();

// Where plugins are loaded from: EXCELDATOS_PLUGIN_DIR when set; else the build folder's plugins
// for a program run from the build folder; else the installed plugin folder, found beside the
// program's bin folder or where it was installed to.
std::string pluginFolder();

}  // namespace providers
