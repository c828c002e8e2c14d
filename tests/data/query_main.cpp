// The query tests' main: one PostgreSQL cluster for the whole program, in a fixed time zone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <ctime>

#include "pg_cluster.h"

int main(int argc, char** argv) {
    ::setenv("TZ", "Europe/Madrid", 1);
    ::tzset();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new test_support::PgEnvironment);
    return RUN_ALL_TESTS();
}
