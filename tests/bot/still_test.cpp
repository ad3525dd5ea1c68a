// A still board may let its beats rest: the board after any number of beats must be the board
// after the last of them alone, on that beat's clock, and the same as before but for Last_Sec(1).

#include "../fake_platform.h"
#include "../replay/state_hash.h"
#include "bot.h"
#include "play/still.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace {

constexpr std::uint64_t Seed = 20261225;
constexpr std::uint64_t Hours = 1;

// A board with the state of `from`, on a platform of its own.
struct Copy {
    FakePlatform platform;
    Form1 form{platform};

    explicit Copy(const Form1& from) { static_cast<Form1Members&>(form) = from; }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // Beat number `n` of a rest that began at `seconds` since midnight, in second `second`.
    void beat(std::uint64_t n, float seconds, std::uint8_t second) {
        platform.seconds = seconds + static_cast<float>(n) / 64.0F;
        platform.second = static_cast<std::uint8_t>((second + n / 64) % 60);
        form.Beat();
    }
};

// Which way a test may find the rule broken, or "" where it holds.
std::string restIsOneBeat(const Form1& board, std::uint64_t beats, float seconds, std::uint8_t second) {
    Copy many(board);
    for (std::uint64_t n = 1; n <= beats; ++n) {
        many.beat(n, seconds, second);
    }
    Copy one(board);
    one.beat(beats, seconds, second);
    if (StateHash::of(many.form) != StateHash::of(one.form)) {
        return "the beats left another board than their last alone";
    }
    if (many.platform.seeds.empty() != one.platform.seeds.empty() ||
        (!many.platform.seeds.empty() && many.platform.seeds.back() != one.platform.seeds.back())) {
        return "the beats left another seed than their last alone";
    }
    if (many.platform.drawCount != 0 || !many.platform.messages.empty() || !many.platform.focused.empty() ||
        many.platform.ends != 0) {
        return "the beats drew a number or asked the platform for more than the clock";
    }
    Copy unchanged(one.form);
    unchanged.form.Last_Sec[1] = board.Last_Sec[1];
    if (StateHash::of(unchanged.form) != StateHash::of(board)) {
        return "a beat changed more than Last_Sec(1)";
    }
    return "";
}

} // namespace

// Boards from every phase the bot plays through, left alone by a player who lets go of every
// key, and by one who chose New Game first: each board that comes to be called still rests for up to a few
// seconds, across a minute's turn too, and is held against the rule.
TEST(Still, EveryStillBoardRestsAsItsLastBeatAlone) {
    constexpr std::uint64_t SampleEvery = 331; // beats of the bot's play
    constexpr std::uint64_t SettleBeats = 20 * 64;
    bot::Game game(Seed, bot::everyPhase());

    std::uint64_t atPanel = 0;
    std::uint64_t atRest = 0;
    std::string broken;
    for (std::uint64_t b = 1; b <= Hours * 3600 * bot::BeatsPerSecond && !game.ended() && broken.empty();
         ++b) {
        game.beat();
        if (b % SampleEvery != 0) {
            continue;
        }
        Copy left(game.form());
        if ((b / SampleEvery) % 4 == 0) {
            left.form.VBNGame_Click();
        }
        left.form.Form_KeyUp(0, 0);
        const float seconds = 43170.0F + static_cast<float>(b % 97) * 0.37F;
        const auto second = static_cast<std::uint8_t>(b % 60);
        // Looked at straight after the player's action too, as a window does after every handler.
        for (std::uint64_t n = 0; n <= SettleBeats; ++n) {
            if (n > 0) {
                left.beat(n, seconds, second);
            }
            if (!still::holds(left.form)) {
                continue;
            }
            (left.form.Difficult_fm.Visible ? atPanel : atRest) += 1;
            const std::uint64_t beats = 1 + (b / SampleEvery) % 200;
            const float restFrom = seconds + static_cast<float>(n) / 64.0F;
            broken =
                restIsOneBeat(left.form, beats, restFrom, static_cast<std::uint8_t>((second + n / 64) % 60));
            if (!broken.empty()) {
                broken += " (" + std::to_string(beats) + " beats, from beat " + std::to_string(b) + ")";
            }
            break;
        }
    }
    EXPECT_EQ(broken, "");
    // Both places where a player rests are tried, many times over.
    EXPECT_GT(atPanel, 10U);
    EXPECT_GT(atRest, 100U);
}

// What stops a board being still, each on a board that is still without it.
TEST(Still, TellsTheBoardsWhoseBeatsWouldChangeThem) {
    struct Case {
        const char* what;
        std::function<void(Form1&)> change;
    };
    const std::array<Case, 10> cases{{
        {"an arrow held", [](Form1& f) { f.Key_Hold = -1; }},
        {"the paddle red from an arrow just released", [](Form1& f) { f.plate[0].BackColor = colours::Red; }},
        {"the ball in flight",
         [](Form1& f) {
             f.Ball_Step = {40, 40};
         }},
        {"the ball not yet where it was put", [](Form1& f) { f.Ball_X += 15; }},
        {"a prize falling", [](Form1& f) { f.ImgPrize[2].Visible = true; }},
        {"a power running", [](Form1& f) { f.Power_On[0] = 255; }},
        {"the play clock running", [](Form1& f) { f.Timer2.Enabled = true; }},
        {"no life left", [](Form1& f) { f.Lives = 0; }},
        {"the ball past the bottom", [](Form1& f) { f.CCL.Top = f.GScreen.Top + f.GScreen.Height + 60; }},
        {"a score not yet shown", [](Form1& f) { f.Score = 30; }},
    }};
    Board board;
    board.form.Beat();
    ASSERT_TRUE(still::holds(board.form)) << "the difficulty panel after a beat";
    for (const Case& c : cases) {
        Copy changed(board.form);
        c.change(changed.form);
        EXPECT_FALSE(still::holds(changed.form)) << c.what;
    }
    Copy stopped(board.form);
    stopped.form.Timer1.Enabled = false;
    stopped.form.Timer3.Enabled = false;
    EXPECT_FALSE(still::holds(stopped.form)) << "no timer: no beat at all, nothing to rest";
}
