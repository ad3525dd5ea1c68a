#include "fake_platform.h"

#include <gtest/gtest.h>

TEST(Board, StartsWithDesignState) {
    Board b;
    EXPECT_EQ(b.form.Speed_Max, 80);
}
