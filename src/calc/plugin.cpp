/*
 * Passes the connection text from the C entry point to registerApplication.
 */
#include "calc/plugin.h"

#include "calc/calc.h"

extern "C" void exceldatos_serve_calc(const char* connection) {
    calc::registerApplication(connection);
}
