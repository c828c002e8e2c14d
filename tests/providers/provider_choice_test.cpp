#include <gtest/gtest.h>

#include <unistd.h>

#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "automation/error.h"
#include "automation/registry.h"
#include "calc_provider.h"
#include "providers/providers.h"

namespace {

TEST(ProviderChoice, NamesAreReadWithoutRegardToCaseAndUnknownOnesAreRefused) {
    struct Case {
        const char* name;
        const char* provider;
    };
    for (const Case& c :
         {Case{"", providers::kInProcess}, Case{"in-process", providers::kInProcess},
          Case{"IN-Process", providers::kInProcess}, Case{"calc", providers::kCalc},
          Case{"CALC", providers::kCalc}})
        EXPECT_EQ(providers::providerNamed(c.name), c.provider) << c.name;
    EXPECT_FALSE(providers::external(providers::kInProcess));
    EXPECT_TRUE(providers::external(providers::kCalc));
    try {
        providers::providerNamed("excel");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown spreadsheet 'excel' (known: in-process, calc)");
    }
}

TEST(ProviderChoice, TheConnectionDefaultsToAPipeOfTheUser) {
    unsetenv("EXCELDATOS_CALC_CONNECTION");
    EXPECT_EQ(providers::connectionFromEnvironment(), providers::defaultConnection());
    EXPECT_EQ(providers::defaultConnection().rfind("pipe,name=exceldatos-", 0), 0u);
    setenv("EXCELDATOS_CALC_CONNECTION", "socket,host=localhost,port=2002", 1);
    EXPECT_EQ(providers::connectionFromEnvironment(), "socket,host=localhost,port=2002");
    unsetenv("EXCELDATOS_CALC_CONNECTION");
}

// A program of the build folder loads the build's plugins; EXCELDATOS_PLUGIN_DIR overrides.
TEST(ProviderChoice, PluginsComeFromTheBuildFolderUnlessTheEnvironmentNamesOne) {
    unsetenv("EXCELDATOS_PLUGIN_DIR");
    EXPECT_EQ(providers::pluginFolder(), EXCELDATOS_PLUGIN_BUILD_DIR);
    setenv("EXCELDATOS_PLUGIN_DIR", "/nowhere", 1);
    EXPECT_EQ(providers::pluginFolder(), "/nowhere");
    unsetenv("EXCELDATOS_PLUGIN_DIR");
}

// Calc is served from its plugin; one that cannot be loaded is refused with the reason, and the
// in-process spreadsheet is served all the same.
TEST(ProviderChoice, CalcFromAFolderWithoutItsPluginIsRefusedWithTheReason) {
    QTemporaryDir empty;
    setenv("EXCELDATOS_PLUGIN_DIR", empty.path().toUtf8().constData(), 1);
    try {
        providers::serve(providers::kCalc, providers::defaultConnection());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        const std::string expected =
            test_support::calcRefusalWithoutPlugin() +
            (providers::built(providers::kCalc) ? empty.path().toStdString() : "");
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
    unsetenv("EXCELDATOS_PLUGIN_DIR");
    providers::serve(providers::kInProcess, "");
    EXPECT_TRUE(automation::createObject("Excel.Application"));
}

// The plugin found where the build puts it serves "Excel.Application" from Calc into the
// program's own registry: the running Calc is looked for on the connection given.
TEST(ProviderChoice, TheBuildsCalcPluginLoadsAndRegistersIntoTheProgram) {
    SKIP_WITHOUT_CALC_PROVIDER();
    const std::string nobody = "pipe,name=exceldatos-nobody-" + std::to_string(getpid());
    providers::serve(providers::kCalc, nobody);
    try {
        automation::getActiveObject("Excel.Application");
        ADD_FAILURE();
    } catch (const automation::AutomationError& e) {
        EXPECT_NE(std::string(e.what()).find(nobody), std::string::npos) << e.what();
    }
    automation::registerActiveLookup("Excel.Application", nullptr);
}

}  // namespace
