/*
 * Picks the spreadsheet behind the automation class by name and puts it into service. Lookups go
 * through one fixed table, which also records whether the build has the provider and whether it
 * runs outside the process. Serving runs the entry's function: the in-process one registers its
 * class directly, while Calc's loads a shared library, finds its entry point and passes it the
 * connection string.
 */
#include "providers/providers.h"

#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "automation/object.h"
#include "automation/translation.h"
#include "calc/connection.h"
#include "calc/plugin.h"
#include "spreadsheet/application.h"

namespace providers {
namespace {

// A provider: served by a function of the program, or by a plugin's entry point. `missing` says
// why this build has none.
struct Provider {
    const char* name;
    const char* title;  // for messages
    bool external;
    std::string missing;
    std::function<void(const std::string&)> serve;
};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Loads a plugin (again: the same one). Its symbols stay its own (RTLD_LOCAL); it calls the
// automation objects and surface rules of the program, which the program exports.
void* loadPlugin(const std::string& path, const char* what) {
    // RTLD_NOW resolves the plugin's functions here, so a symbol the program does not export is
    // reported now and not at a later call. The handle is not closed, since the plugin's code must
    // stay mapped while it serves.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) return handle;
    const char* why = dlerror();
    throw std::runtime_error(automation::arg(
        EXCELDATOS_TR("providers", "%1 cannot be used: its plugin cannot be loaded (%2)"),
        {what, why ? std::string(why) : path}));
}

void serveCalc(const std::string& connection) {
    const std::string path = pluginFolder() + "/" + EXCELDATOS_CALC_PLUGIN;
    void* handle = loadPlugin(path, "LibreOffice Calc");
    auto serve = reinterpret_cast<calc::PluginEntry>(dlsym(handle, calc::kPluginEntry));
    if (!serve)
        throw std::runtime_error(automation::arg(
            EXCELDATOS_TR("providers",
                          "LibreOffice Calc cannot be used: the plugin %1 has no entry point %2"),
            {path, calc::kPluginEntry}));
    serve(connection.c_str());
}

const std::vector<Provider>& registered() {
    // Built at the first call and never changed, so references to its entries stay valid.
    static const std::vector<Provider> all{
        {kInProcess, EXCELDATOS_TR_NOOP("providers", "the in-process spreadsheet"), false, "",
         [](const std::string&) { spreadsheet::registerApplication(); }},
        {kCalc, "LibreOffice Calc", true, EXCELDATOS_CALC_MISSING, serveCalc},
    };
    return all;
}

const Provider& provider(const std::string& name) {
    // An empty name is replaced before folding, so "" finds the in-process entry, and "Calc" and
    // "CALC" both find "calc".
    const std::string folded = automation::asciiUpper(name.empty() ? kInProcess : name);
    // Collects the names passed over; when nothing matches it holds "in-process, calc" for the
    // message.
    std::string known;
    for (const Provider& p : registered()) {
        if (automation::asciiUpper(p.name) == folded) return p;
        known += (known.empty() ? "" : ", ") + std::string(p.name);
    }
    throw std::invalid_argument(automation::arg(
        EXCELDATOS_TR("providers", "unknown spreadsheet '%1' (known: %2)"), {name, known}));
}

}  // namespace

std::string providerNamed(const std::string& name) {
    return provider(name).name;
}

std::string providerFromEnvironment() {
    return providerNamed(environment("EXCELDATOS_SPREADSHEET"));
}

bool built(const std::string& name) {
    // An unknown name throws here, as in external(), and is not reported as a provider that was
    // not built.
    return provider(name).missing.empty();
}

bool external(const std::string& name) {
    return provider(name).external;
}

void serve(const std::string& name, const std::string& connection) {
    const Provider& p = provider(name);
    // Checked before the serve function runs, so a Calc that was not built gives the build's
    // reason and no plugin is looked for.
    if (!p.missing.empty())
        throw std::runtime_error(automation::arg(
            EXCELDATOS_TR("providers", "this build has no %1 provider (when it was built: %2)"),
            {automation::translate("providers", p.title), p.missing}));
    p.serve(connection);
}

std::string defaultConnection() {
    return calc::defaultConnection();
}

std::string connectionFromEnvironment() {
    std::string value = environment("EXCELDATOS_CALC_CONNECTION");
    return value.empty() ? defaultConnection() : value;
}

}  // namespace providers
