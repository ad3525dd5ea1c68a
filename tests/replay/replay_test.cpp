#include "bot/bot.h"
#include "bot/invariants.h"
#include "replay/session.h"
#include "replay/state_hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The recorded session: the bot with seed 1 for 180 s at Easy, written by
//   record_session 1 180 > tests/replay/recorded.session
// It starts, launches, breaks bricks, catches prizes, uses powers and bombs, pauses, completes
// level 1 and goes on to level 2, and loses every life once and answers Yes.
// The hash of the board after its last beat. A change of game behaviour that alters it must be
// explained in the commit that changes it, together with the new value.
constexpr std::uint64_t RecordedFinalHash = 0x14599a5bef7cd464ULL;

struct Played {
    std::vector<std::uint64_t> hashes; // after every beat
    std::string brokenInvariant;
    bool ended = false;
    // What the session met on its way.
    bool paused = false, powered = false, bombed = false, completed = false, over = false;
    std::uint8_t lastLevel = 0;
};

Played play(const session::Session& s) {
    session::SessionPlatform platform(s.seed);
    Form1 form(platform);
    form.Form_Load();
    Played played;
    const auto afterBeat = [&] {
        played.hashes.push_back(StateHash::of(form));
        if (played.brokenInvariant.empty()) {
            played.brokenInvariant = invariants::broken(form);
        }
        played.paused = played.paused || form.Label7.Visible;
        played.powered = played.powered || form.Power_On[0] == 255 || form.Power_On[1] == 255 ||
                         form.Power_On[2] == 255 || form.Power_On[3] == 255;
        played.bombed = played.bombed || form.TNT_Img[1].Visible;
        played.completed = played.completed || form.Complete_fm.Visible;
        played.over = played.over || form.G_over_fm.Visible;
        played.lastLevel = form.Level_No;
        return true;
    };
    for (const session::Event& event : s.events) {
        if (!session::play(form, platform, event, afterBeat)) {
            played.ended = true;
            break;
        }
    }
    return played;
}

session::Session recorded() {
    std::ifstream file(TWINBREAK_RECORDED_SESSION);
    std::stringstream text;
    text << file.rdbuf();
    const auto s = session::fromText(text.str());
    return s ? *s : session::Session{};
}

TEST(Replay, RecordedSessionPlaysTheSameBeatForBeatAndEndsOnItsRecordedHash) {
    const session::Session s = recorded();
    ASSERT_FALSE(s.events.empty()) << "cannot read " << TWINBREAK_RECORDED_SESSION;
    const Played first = play(s);
    const Played second = play(s);
    ASSERT_EQ(first.hashes.size(), 180U * bot::BeatsPerSecond);
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t beat = 0; beat < first.hashes.size(); ++beat) {
        ASSERT_EQ(first.hashes[beat], second.hashes[beat]) << "the replays part at beat " << beat;
    }
    EXPECT_EQ(first.brokenInvariant, "");
    EXPECT_FALSE(first.ended);
    EXPECT_TRUE(first.paused && first.powered && first.bombed && first.completed && first.over);
    EXPECT_EQ(first.lastLevel, 2);
    EXPECT_EQ(first.hashes.back(), RecordedFinalHash) << std::hex << "final hash 0x" << first.hashes.back();
}

// Everything the bot does reaches the game through the events of its log: replaying the log on a
// fresh board gives the bot's game, beat for beat.
TEST(Replay, ABotsLogReplaysItsGameExactly) {
    bot::Options options;
    options.difficulty = 3;
    options.pauseEverySeconds = 15;
    options.gameOverEverySeconds = 45;
    bot::Game game(99, options);
    std::vector<std::uint64_t> live;
    while (game.beats() < 120 * bot::BeatsPerSecond) {
        game.beat();
        live.push_back(StateHash::of(game.form()));
    }
    const Played replayed = play(game.log());
    ASSERT_EQ(replayed.hashes.size(), live.size());
    for (std::size_t beat = 0; beat < live.size(); ++beat) {
        ASSERT_EQ(replayed.hashes[beat], live[beat]) << "the replay parts from the game at beat " << beat;
    }
}

TEST(StateHash, SeesEveryKindOfChange) {
    session::SessionPlatform platform(1);
    Form1 form(platform);
    form.Form_Load();
    const std::uint64_t before = StateHash::of(form);
    const std::array<void (*)(Form1&), 8> changes{
        [](Form1& f) { f.CCL.Left = std::nextafter(f.CCL.Left, 1e9F); },
        [](Form1& f) { f.Hit_Up[52] = 0.1; },
        [](Form1& f) { f.Label2.Caption = "Time:00:01"; },
        [](Form1& f) { f.Obj[7].Visible = !f.Obj[7].Visible; },
        [](Form1& f) { f.Timer2.Enabled = !f.Timer2.Enabled; },
        [](Form1& f) { f.Lay_Left[52][10] = -0.0F; },
        [](Form1& f) { f.Cmd_exitlb.ForeColor = colours::Green; },
        [](Form1& f) { f.Options[3].Value = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Form1 changed = form;
        changes[i](changed);
        EXPECT_NE(StateHash::of(changed), before) << "change " << i;
    }
    EXPECT_EQ(StateHash::of(Form1(form)), before);
}

} // namespace
