/*
 * Runs the Conformance suite against a spreadsheet living in the test process: the provider
 * registers the application, then creates it by the name "Excel.Application".
 */
#include "automation/registry.h"
#include "conformance.h"
#include "spreadsheet/application.h"

namespace {

conformance::Variant startInProcess() {
    spreadsheet::registerApplication();
    return conformance::Variant(automation::createObject("Excel.Application"));
}

using conformance::Conformance;

INSTANTIATE_TEST_SUITE_P(Providers, Conformance,
                         ::testing::Values(conformance::Provider{"InProcess", startInProcess}),
                         conformance::providerName);

}  // namespace
