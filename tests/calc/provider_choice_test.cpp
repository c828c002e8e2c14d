/*
 * Checks two lookups: the provider that a spreadsheet name stands for, and the connection string,
 * which an environment variable overrides when set.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/calc.h"

namespace {

TEST(ProviderChoice, NamesAreReadWithoutRegardToCaseAndUnknownOnesAreRefused) {
    struct Case {
        const char* name;
        calc::Provider provider;
    };
    for (const Case& c :
         {Case{"", calc::Provider::InProcess}, Case{"in-process", calc::Provider::InProcess},
          Case{"calc", calc::Provider::Calc}, Case{"CALC", calc::Provider::Calc}})
        EXPECT_EQ(calc::providerNamed(c.name), c.provider) << c.name;
    try {
        // The whole message is compared, so a change to the list of known names means a change to
        // this text.
        calc::providerNamed("excel");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "unknown spreadsheet 'excel' (known: in-process, calc)");
    }
}

TEST(ProviderChoice, TheConnectionDefaultsToAPipeOfTheUser) {
    // Cleared first because a value inherited from the shell would hide the default, and again at
    // the end so that later tests in this process do not see port 2002.
    unsetenv("EXCELDATOS_CALC_CONNECTION");
    EXPECT_EQ(calc::connectionFromEnvironment(), calc::defaultConnection());
    EXPECT_EQ(calc::defaultConnection().rfind("pipe,name=exceldatos-", 0), 0u);
    setenv("EXCELDATOS_CALC_CONNECTION", "socket,host=localhost,port=2002", 1);
    EXPECT_EQ(calc::connectionFromEnvironment(), "socket,host=localhost,port=2002");
    unsetenv("EXCELDATOS_CALC_CONNECTION");
}

}  // namespace
