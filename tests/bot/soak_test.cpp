#include "bot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr std::uint64_t SoakSeed = 20261222;
constexpr std::uint64_t SoakHours = 10;

// Ten simulated hours of one session: every level at every difficulty again and again, with
// pauses, replays, New Games and game overs answered Yes. Every invariant holds after every
// event and every beat, and play never goes five minutes without a broken brick.
TEST(Soak, TenHoursOfPlayKeepEveryInvariantAndKeepBreakingBricks) {
    bot::Game game(SoakSeed, bot::everyPhase());

    const std::uint64_t total = SoakHours * 3600 * bot::BeatsPerSecond;
    while (game.beats() < total && !game.ended() && game.stats().brokenInvariant.empty()) {
        game.beat();
    }

    const bot::Stats& s = game.stats();
    std::printf(
        "soak: seed %llu, %.2f simulated hours, %zu levels completed, %d game overs, %d lives lost, "
        "%d bricks, %d prizes, powers %d/%d/%d/%d, %d detonations, %d balls let go past a wall, %d rides "
        "left, longest without a break %.1f s\n",
        static_cast<unsigned long long>(SoakSeed),
        static_cast<double>(game.beats()) / (3600.0 * bot::BeatsPerSecond), s.completedLevels.size(),
        s.gameOvers, s.livesLost, s.bricksBroken, s.prizesCaught, s.powersUsed[0], s.powersUsed[1],
        s.powersUsed[2], s.powersUsed[3], s.powersUsed[4], s.ballsLetGo, s.ridesLeft,
        static_cast<double>(s.longestWithoutBreak) / bot::BeatsPerSecond);

    EXPECT_EQ(game.beats(), total);
    EXPECT_FALSE(game.ended());
    EXPECT_EQ(s.brokenInvariant, "") << "seed " << SoakSeed;
    EXPECT_EQ(s.softLockAt, 0U) << "soft lock: seed " << SoakSeed
                                << ", five minutes without a broken brick up to beat " << s.softLockAt;
    EXPECT_EQ(s.unreachableEvents, 0);
    EXPECT_FALSE(s.lookAheadDrew);
    EXPECT_GT(s.gameOvers, 0);
    for (std::size_t difficulty = 0; difficulty < s.completedAt.size(); ++difficulty) {
        for (std::size_t level = 0; level < s.completedAt[difficulty].size(); ++level) {
            EXPECT_GT(s.completedAt[difficulty][level], 0)
                << "level " << level + 1 << " never completed at difficulty " << difficulty;
        }
    }
    for (const int used : s.powersUsed) {
        EXPECT_GT(used, 0);
    }
}

} // namespace
