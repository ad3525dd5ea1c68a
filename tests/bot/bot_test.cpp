#include "bot.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::array<const char*, 4> DifficultyNames{"Easy", "Medium", "Hard", "VeryHard"};
// Far more than the one to three minutes a level takes the bot, game overs included.
constexpr std::uint64_t BudgetPerLevel = 20 * 60 * bot::BeatsPerSecond;

struct LevelCase {
    int level;
    std::size_t difficulty;

    friend void PrintTo(const LevelCase& c, std::ostream* os) {
        *os << "level " << c.level << " at " << DifficultyNames[c.difficulty];
    }
};

class EveryLevel : public testing::TestWithParam<LevelCase> {};

// The level is reached the way a player reaches it: by completing every level before it and
// choosing Next Level each time.
TEST_P(EveryLevel, CanBeCompletedByPlaying) {
    const LevelCase c = GetParam();
    bot::Options options;
    options.difficulty = c.difficulty;
    const std::uint64_t seed = 1000 + 10 * c.difficulty + static_cast<std::uint64_t>(c.level);
    bot::Game game(seed, options);

    const std::uint64_t budget = BudgetPerLevel * static_cast<std::uint64_t>(c.level);
    while (game.stats().completedLevels.size() < static_cast<std::size_t>(c.level) && game.beats() < budget &&
           !game.ended()) {
        game.beat();
    }

    const bot::Stats& s = game.stats();
    std::vector<std::uint8_t> expected;
    for (int level = 1; level <= c.level; ++level) {
        expected.push_back(static_cast<std::uint8_t>(level));
    }
    EXPECT_EQ(s.completedLevels, expected) << "seed " << seed << " after " << game.beats() << " beats";
    EXPECT_TRUE(game.form().Complete_fm.Visible);
    EXPECT_EQ(game.form().Level_No, c.level);
    EXPECT_EQ(s.brokenInvariant, "") << "seed " << seed;
    EXPECT_EQ(s.unreachableEvents, 0);
    EXPECT_FALSE(s.lookAheadDrew);
    EXPECT_FALSE(game.ended());
}

std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> cases;
    for (std::size_t difficulty = 0; difficulty < DifficultyNames.size(); ++difficulty) {
        for (int level = 1; level <= 7; ++level) {
            cases.push_back({level, difficulty});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllDifficulties, EveryLevel, testing::ValuesIn(allLevels()),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return std::string("Level") + std::to_string(info.param.level) +
                                    DifficultyNames[info.param.difficulty];
                         });

// The bot is part of the game's tests only if it plays as a player can: every event it sends is
// on screen, and its look-ahead never takes the platform's draws.
TEST(Bot, SendsOnlyWhatAPlayerCanReachAndAnswersEveryPanel) {
    bot::Options options;
    options.difficulty = 2;
    options.pauseEverySeconds = 20;
    options.replayEvery = 2;
    options.gameOverEverySeconds = 240;
    bot::Game game(77, options);
    while (game.beats() < 30 * 60 * bot::BeatsPerSecond) {
        game.beat();
    }
    const bot::Stats& s = game.stats();
    EXPECT_EQ(s.unreachableEvents, 0);
    EXPECT_FALSE(s.lookAheadDrew);
    EXPECT_EQ(s.brokenInvariant, "");
    EXPECT_GE(s.gameOvers, 3);
    EXPECT_GE(s.completedLevels.size(), 3U);
    // Replay keeps the level, so some level is completed twice in a row.
    bool replayed = false;
    for (std::size_t i = 1; i < s.completedLevels.size(); ++i) {
        replayed = replayed || s.completedLevels[i] == s.completedLevels[i - 1];
    }
    EXPECT_TRUE(replayed);
    EXPECT_GT(s.prizesCaught, 0);
}

} // namespace
