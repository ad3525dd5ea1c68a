#include "ear_bot.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr std::uint64_t TenMinutes = 64 * 600;

} // namespace

// The ball tone is tuned for this: a player who only listens, holds the arrow towards the tone
// until it is centred and gives the ball a fresh course at each paddle contact, keeps the ball in
// play and clears a level. Each seed is another game, with its own draws.
TEST(EarBot, ClearsLevelOneAtEasyWithinTenMinutesByEarAlone) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        const earbot::Result r = earbot::playLevelOne(seed, TenMinutes);
        EXPECT_TRUE(r.cleared) << "seed " << seed << ": " << r.beats << " beats, " << r.livesLost
                               << " lives lost";
        EXPECT_EQ(r.gameOvers, 0) << "seed " << seed;
        EXPECT_EQ(r.otherInputs, 0) << "seed " << seed;
        std::printf("seed %llu: %s after %llu beats (%.1f s), %d lives lost, %d launches, %d wall rides\n",
                    static_cast<unsigned long long>(seed), r.cleared ? "cleared" : "NOT cleared",
                    static_cast<unsigned long long>(r.beats), static_cast<double>(r.beats) / 64, r.livesLost,
                    r.launches, r.wallRides);
    }
}

// A ball beyond the right wall whose step flips every beat rides up and down the wall, and the
// paddles, pinned to the wall beneath it, return it each time: a paddle that only mirrors it never
// frees it. The player hears the tone off to the right, walks the paddles under it, hears it move
// one way and back every beat, and at the next contact holds the arrow towards it: the paddle
// sends it back into the field.
TEST(EarBot, FreesABallRidingTheRightWallAtTheNextPaddleContact) {
    for (const bool listening : {false, true}) {
        earbot::Game game(7);
        while (game.form().Ball_Step[1] == 0) {
            game.beat(); // the player launches the ball
        }
        Form1& f = game.form();
        if (!listening) {
            // Nobody walks the paddles to the wall: they are put there.
            f.plate[0].Left = f.plate[1].Left = f.GScreen.Left + f.GScreen.Width - f.plate[0].Width;
        }
        f.CCL.Left = f.Ball_X = f.Ball_Prev[0] = f.GScreen.Left + f.GScreen.Width - f.CCL.Width + 40;
        f.CCL.Top = f.Ball_Y = f.Ball_Prev[1] = 3500;
        f.Ball_Step = {-30, 40};
        game.setListening(listening);

        int lastBeyond = 0;
        int firstContact = 0; // the first beat at which the bottom paddle sent the ball up
        for (int beat = 1; beat <= 8 * 64 && !game.over(); ++beat) {
            const bool falling = f.Ball_Step[1] < 0;
            game.beat();
            if (f.Ball_X > f.GScreen.Left + f.GScreen.Width - f.CCL.Width) {
                lastBeyond = beat;
            }
            if (firstContact == 0 && falling && f.Ball_Step[1] > 0) {
                firstContact = beat;
            }
        }
        EXPECT_EQ(game.result().livesLost, 0) << (listening ? "listening" : "pressing nothing");
        if (listening) {
            ASSERT_GT(firstContact, 0);
            EXPECT_LE(lastBeyond, firstContact + 1);
        } else {
            EXPECT_EQ(lastBeyond, 8 * 64) << "the arranged ball rides the wall";
        }
    }
}

// What the tone is tuned for, on its own: a player who does nothing but hold the arrow towards the
// tone until it is centred keeps the ball in play, minute after minute.
TEST(EarBot, KeepsTheBallInPlayByHoldingTheArrowTowardsTheToneAlone) {
    constexpr std::uint64_t TwoMinutes = 64 * 120;
    for (std::uint64_t seed = 101; seed <= 108; ++seed) {
        earbot::Game game(seed, earbot::Style::FollowsOnly);
        while (!game.over() && game.result().beats < TwoMinutes) {
            game.beat();
        }
        EXPECT_EQ(game.result().livesLost, 0) << "seed " << seed << ", by beat " << game.result().beats;
    }
}
