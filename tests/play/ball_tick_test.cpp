#include "fake_platform.h"

#include <gtest/gtest.h>

TEST(PicturePosition, SeatsPaddleAndBall) {
    Board b;
    b.form.Picture_Position();
    EXPECT_EQ(b.form.plate[0].Left, 4312.5F);
}
