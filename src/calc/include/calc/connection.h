#pragma once

#include <pwd.h>
#include <unistd.h>

#include <string>

// The UNO connection a Calc is reached on by default, "pipe,name=exceldatos-<user>": the
// programs' default for a running Calc, and the base of the pipes of the Calcs the provider
// starts. Header-only: programs use it without loading the provider.
namespace calc {

inline std::string defaultConnection() {
    std::string user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        user = pw->pw_name;
    else
        user = std::to_string(getuid());
    return "pipe,name=exceldatos-" + user;
}

}  // namespace calc
