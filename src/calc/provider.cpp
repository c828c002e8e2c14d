/*
 * Registers two ways to an Application: creating one starts a new Calc, looking up the active one
 * uses the shared session for `connection`.
 */
#include "application.h"
#include "automation/registry.h"
#include "calc/calc.h"
#include "started_calc.h"

namespace calc {

void registerApplication(const std::string& connection) {
    automation::registerClass(Application::kProgId, [] {
        std::shared_ptr<Session> session;
        std::unique_ptr<StartedCalc> started = StartedCalc::start(session);
        return automation::ObjectRef(
            automation::makeRef<Application>(std::move(session), std::move(started)));
    });
    automation::registerActiveLookup(Application::kProgId, [connection] {
        // The null StartedCalc marks this Application as attached.
        return automation::ObjectRef(
            automation::makeRef<Application>(Session::shared(connection), nullptr));
    });
}

}  // namespace calc
