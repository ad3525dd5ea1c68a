#include "board/rules.h"
#include "bot.h"
#include "fake_platform.h"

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

namespace {

using namespace keys;

// Plays a beat on the fake clock, whose second moves on every 64 beats.
void beat(Board& b, std::uint64_t& beats) {
    b.form.Beat();
    if (++beats % bot::BeatsPerSecond == 0) {
        b.platform.second = static_cast<std::uint8_t>((b.platform.second + 1) % 60);
    }
}

// The rules let a ball out past a side wall's limit: a wall only flips the step, and a bottom
// contact with Left held draws a fresh step to the right after the right wall has flipped it. The
// ball then flips at every beat, beyond the limit, and only moves up and down; mirrored by both
// paddles it never reaches a brick. This is why the bot sends such a ball back with Right held,
// and lets it go when it stays out.
TEST(WallTrap, ABallPastTheRightLimitStaysThereWhenMirroredAndRightHeldFreesIt) {
    Board b;
    Form1& f = b.form;
    f.chooseOption(0);
    f.Cmd_Start_Click();
    f.plate[0].Left = 8310; // against the right edge
    f.CCL.Left = f.Ball_X = 9700;
    f.CCL.Top = f.Ball_Y = 6550;
    f.Ball_Step = {60, -50};
    f.Timer2.Enabled = f.Timer3.Enabled = true;
    const float limit = f.GScreen.Left + f.GScreen.Width - f.CCL.Width;

    std::uint64_t beats = 0;
    f.Form_KeyDown(KeyLeft, 0);
    beat(b, beats); // 9760 is past the limit: the wall flips the step, then the paddle draws a new one
    f.Form_KeyUp(KeyLeft, 0);
    ASSERT_EQ(f.Ball_Step, (std::array<std::int16_t, 2>{57, 57}));

    const std::size_t standing = bot::standingBricks(f);
    for (std::uint64_t i = 0; i < 10 * 60 * bot::BeatsPerSecond; ++i) {
        beat(b, beats);
        ASSERT_GT(f.Ball_X, limit) << "beat " << beats;
    }
    EXPECT_EQ(bot::standingBricks(f), standing);
    EXPECT_EQ(f.Lives, 3);

    // Right held at the bottom contacts draws steps to the left, and one of them is long enough.
    std::uint64_t freedAt = 0;
    for (std::uint64_t i = 0; i < 60 * bot::BeatsPerSecond && freedAt == 0; ++i) {
        const bool coming = f.Ball_Step[1] < 0 && f.CCL.Top > 6000;
        if (coming && f.Key_Hold == 0) {
            f.Form_KeyDown(KeyRight, 0);
        } else if (!coming && f.Key_Hold == -1) {
            f.Form_KeyUp(KeyRight, 0);
        }
        beat(b, beats);
        freedAt = f.Ball_X < limit - 135 ? beats : 0;
    }
    EXPECT_NE(freedAt, 0U);
}

} // namespace
