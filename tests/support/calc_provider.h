#pragma once

#include <gtest/gtest.h>

#include <string>

#include "providers/providers.h"

// What the tests expect of a build with or without the Calc provider, said once. Header only: the
// tests that include it link exceldatos::providers.
namespace test_support {

// The start of the message that refuses "calc" when its plugin folder holds no plugin: the
// plugin cannot be loaded, or this build has none (either message goes on with the reason).
inline std::string calcRefusalWithoutPlugin() {
    return providers::built(providers::kCalc)
               ? "LibreOffice Calc cannot be used: its plugin cannot be loaded ("
               : "this build has no LibreOffice Calc provider (";
}

}  // namespace test_support

// In a test or its SetUp: skips it in a build without the Calc provider.
#define SKIP_WITHOUT_CALC_PROVIDER()                           \
    do {                                                       \
        if (!providers::built(providers::kCalc))               \
            GTEST_SKIP() << "this build has no Calc provider"; \
    } while (0)
