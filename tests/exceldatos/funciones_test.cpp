/*
 * Checks that IfStr and IfInt return the second argument for true, the third for false.
 */
#include <gtest/gtest.h>

#include "exceldatos/funciones.h"

TEST(Funciones, ChooseByFlag) {
    EXPECT_EQ(exceldatos::IfStr(true, "nuevo", "actual"), "nuevo");
    EXPECT_EQ(exceldatos::IfStr(false, "nuevo", "actual"), "actual");
    EXPECT_EQ(exceldatos::IfInt(true, 7, -1), 7);
    EXPECT_EQ(exceldatos::IfInt(false, 7, -1), -1);
}
