/*
 * Runs the shared conformance suite on Calc. For each test, attachToCalc registers the running
 * process as the application and hands back the active object.
 */
#include "calc/calc.h"
#include "automation/registry.h"
#include "calc_fixture.h"
#include "conformance.h"

namespace {

using test_support::CalcProcess;

// One headless Calc for the whole suite, stopped after the last test.
const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

conformance::Variant attachToCalc() {
    if (!CalcProcess::shared().running()) {
        // A return inside the macro leaves only the lambda, as this function has to return a
        // Variant.
        [] { REQUIRE_CALC(); }();
        return {};
    }
    calc::registerApplication(CalcProcess::shared().connection());
    return conformance::Variant(automation::getActiveObject("Excel.Application"));
}

using conformance::Conformance;

INSTANTIATE_TEST_SUITE_P(Providers, Conformance,
                         ::testing::Values(conformance::Provider{"Calc", attachToCalc}),
                         conformance::providerName);

}  // namespace
