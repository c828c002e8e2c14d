#include <gtest/gtest.h>

#include "forms/application.h"

// Widget tests run on the offscreen platform unless the environment names another one (test
// discovery runs this program without the test environment).
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
