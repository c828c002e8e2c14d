/*
 * Picks the spreadsheet provider and the Calc connection string from environment variables, with a
 * pipe named after the user as the default.
 */
#include "calc/calc.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "automation/object.h"

namespace calc {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string userName() {
    // Without a usable passwd entry the numeric id serves, so uid 1000 gives the pipe name
    // exceldatos-1000.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    return std::to_string(getuid());
}

}  // namespace

Provider providerNamed(const std::string& name) {
    // Folding makes case irrelevant: "Calc" and "calc" both match CALC.
    const std::string folded = automation::asciiUpper(name);
    if (folded.empty() || folded == "IN-PROCESS") return Provider::InProcess;
    if (folded == "CALC") return Provider::Calc;
    throw std::invalid_argument("unknown spreadsheet '" + name + "' (known: in-process, calc)");
}

Provider providerFromEnvironment() {
    // An unset variable reads as empty, which selects InProcess.
    return providerNamed(environment("EXCELDATOS_SPREADSHEET"));
}

std::string defaultConnection() {
    return "pipe,name=exceldatos-" + userName();
}

std::string connectionFromEnvironment() {
    std::string value = environment("EXCELDATOS_CALC_CONNECTION");
    return value.empty() ? defaultConnection() : value;
}

}  // namespace calc
