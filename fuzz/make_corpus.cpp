// The fuzzer's seed corpus: a handful of sessions that reach the game's main phases, so that
// mutations start from deep states. `write <dir>` makes them; `check <dir>` plays the files
// there and fails unless each still reaches what it is there for.
#include "board/rules.h"
#include "bot/bot.h"
#include "fuzz_input.h"
#include "harness.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using session::Control;
using session::control;
using session::Event;
using session::Kind;
using session::Session;

constexpr std::size_t MaxSeedBytes = 4096; // the fuzzer's -max_len

// make builds the session, or gives nothing if none is found; reached judges the Outcome of
// playing its bytes. The name is also the file name, so renaming a seed makes check look for
// another file.
struct Seed {
    const char* name;
    std::function<std::optional<Session>()> make;
    std::function<bool(const fuzz::Outcome&)> reached;
};

// seconds(s, 10) adds 640 beats and ten clock steps, in the same pattern as the fuzzer's Seconds
// opcode.
void seconds(Session& s, int n) {
    for (int i = 0; i < n; ++i) {
        s.events.push_back({Kind::Beats, 64});
        s.events.push_back({Kind::NextSecond});
    }
}

// The three events a real click sends, in that order, as the Press opcode decodes to them.
void press(Session& s, Control c) {
    const auto a = static_cast<std::int32_t>(c);
    s.events.push_back({Kind::MouseDown, a});
    s.events.push_back({Kind::MouseUp, a});
    s.events.push_back({Kind::Click, a});
}

// The release has shift 0 whatever the press had, which matches the Tap opcode.
void tap(Session& s, std::int16_t key, std::int16_t shift = 0) {
    s.events.push_back({Kind::KeyDown, key, shift});
    s.events.push_back({Kind::KeyUp, key, 0});
}

// Ctrl, which launches a ball at rest.
void launch(Session& s) {
    tap(s, keys::KeyCtrl, keys::CtrlOnly);
}

// The option is chosen before Start is pressed. It must be 0 to 3, since decode takes the byte's
// remainder by 4.
void start(Session& s, int option) {
    s.events.push_back({Kind::Choose, option});
    press(s, control(Ctl::Cmd_Start));
    s.events.push_back({Kind::Beats, 1});
}

// The first of a few bot sessions that reaches `until`, played on for `more` beats and small
// enough for the fuzzer.
std::optional<Session> botSession(bot::Options options, const std::function<bool(const Form1&)>& until,
                                  std::uint64_t more = bot::BeatsPerSecond) {
    options.keyRepeatBeats = 0; // the repeats change nothing, and they would make the seed long
    // A seed is passed over when its game ends or reaches MaxBeats before the test holds, or when
    // its log encodes to more than MaxSeedBytes.
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        bot::Game game(seed, options);
        auto reached = until; // a fresh copy of whatever the test remembers, for every seed
        // 0 means not reached yet. Reached at beat 1000 with 64 more, the game plays on to beat
        // 1064; with 0 more it stops at once.
        std::uint64_t stop = 0;
        while (!game.ended() && game.beats() < fuzz::MaxBeats && (stop == 0 || game.beats() < stop)) {
            game.beat();
            if (stop == 0 && reached(game.form())) {
                stop = game.beats() + more;
            }
        }
        // A game that ended or hit MaxBeats after reaching the test still counts, even if it did
        // not play all the extra beats.
        if (stop != 0 && fuzz::encode(game.log()).size() <= MaxSeedBytes) {
            return game.log();
        }
    }
    return std::nullopt;
}

// Only sets up the functions; no bot plays until make is called, so check mode does not pay for
// the searches. The options are captured by copy because these locals are gone by then.
std::vector<Seed> seeds() {
    bot::Options easy;
    bot::Options careless;
    careless.gameOverEverySeconds = 1;
    bot::Options replaying;
    replaying.replayEvery = 1;
    return {
        {"start_launch_beats",
         [] {
             Session s{1, {}};
             start(s, 0);
             launch(s);
             seconds(s, 10);
             return std::optional(s);
         },
         [](const fuzz::Outcome& o) { return o.launched && o.brokeBrick; }},
        {"game_over_yes",
         [=] {
             return botSession(careless, [over = false](const Form1& f) mutable {
                 // The panel must have been seen before its absence means anything; without that
                 // memory the first launch would already pass.
                 over = over || f.G_over_fm.Visible;
                 return over && !f.G_over_fm.Visible && f.Ball_Step[0] != 0;
             });
         },
         [](const fuzz::Outcome& o) { return o.gameOver && o.continued; }},
        {"level_complete_next_level",
         [=] {
             // The ball must also move, so the session runs into play on the second level and does
             // not stop at the change of number.
             return botSession(easy, [](const Form1& f) { return f.Level_No == 2 && f.Ball_Step[0] != 0; });
         },
         [](const fuzz::Outcome& o) { return o.completed && o.highestLevel == 2; }},
        {"level_complete_replay",
         [=] {
             return botSession(replaying, [complete = false](const Form1& f) mutable {
                 complete = complete || f.Complete_fm.Visible;
                 // Still level 1 after the panel has closed: the level was replayed, not passed.
                 return complete && !f.Complete_fm.Visible && f.Level_No == 1 && f.Ball_Step[0] != 0;
             });
         },
         [](const fuzz::Outcome& o) { return o.completed && o.highestLevel == 1; }},
        {"level_complete_exit_game",
         [=] {
             // With 0 more beats the log ends on the beat that shows the panel, so the press added
             // below comes while it is still up.
             auto s = botSession(
                 easy, [](const Form1& f) { return f.Complete_fm.Visible; }, 0);
             if (s) {
                 press(*s, control(Ctl::VB_Exit2));
             }
             return s;
         },
         [](const fuzz::Outcome& o) { return o.completed && o.ended; }},
        {"powers",
         [=] {
             return botSession(easy, [](const Form1& f) {
                 return f.Power_On[0] == 255 || f.Power_On[1] == 255 || f.Power_On[2] == 255 ||
                        f.Power_On[3] == 255;
             });
         },
         [](const fuzz::Outcome& o) { return o.powerOn; }},
        {"bombs",
         [=] {
             // The third bomb goes off at once: its label is disabled again after being used.
             return botSession(easy, [](const Form1& f) { return f.TNT_Img[1].Visible; });
         },
         [](const fuzz::Outcome& o) { return o.detonated; }},
        {"new_game_after_pause",
         [] {
             Session s{2, {}};
             start(s, 1);
             launch(s);
             seconds(s, 5);
             tap(s, keys::KeySpace);
             // A menu item has only a Click handler, so this sends no mouse down or up, unlike
             // press.
             s.events.push_back({Kind::Click, static_cast<std::int32_t>(control(&Form1::VBNGame))});
             start(s, 3);
             launch(s); // Ctrl, but no launch: Timer1 stayed stopped, and New Game cleared Ball_Prev
             // The second Space resumes what the first one paused, so the next Ctrl comes with the
             // game running.
             tap(s, keys::KeySpace);
             s.events.push_back({Kind::Beats, 1});
             launch(s);
             seconds(s, 5);
             return std::optional(s);
         },
         [](const fuzz::Outcome& o) { return o.newGame && o.paused && o.launched; }},
        {"clock_jumps_and_extreme_draws",
         [] {
             Session s{3, {}};
             start(s, 3);
             // The launch's two draws: the largest below 1 and 0.
             s.events.push_back({Kind::Draw, 0xFFFFFF});
             s.events.push_back({Kind::Draw, 0});
             // The draws have to be in the list before the launch that uses them. The first stands
             // for 16777215 / 16777216.
             launch(s);
             // Steps up to the minute's end, wraps to 0, leaps ahead to 30 and goes back to 29.
             // The 40 beats after each jump are fewer than the 64 of a full second.
             for (const int second : {58, 59, 0, 1, 30, 29}) {
                 s.events.push_back({Kind::SetSecond, second});
                 s.events.push_back({Kind::Beats, 40});
             }
             return std::optional(s);
         },
         [](const fuzz::Outcome& o) { return o.launched; }},
        {"about_then_exit_label",
         [] {
             Session s{4, {}};
             s.events.push_back({Kind::Click, static_cast<std::int32_t>(control(&Form1::VBAbout))});
             s.events.push_back({Kind::Beats, 8});
             // Comes last because the label ends the program, and run plays nothing after that.
             press(s, control(Ctl::Cmd_exitlb));
             return std::optional(s);
         },
         [](const fuzz::Outcome& o) { return o.ended; }},
    };
}

// A file that cannot be opened gives an empty vector, which main counts as a failure. Binary mode
// keeps line-end bytes as they are.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv) {
    // Any other number of arguments leaves the mode empty and ends in the usage message, so
    // argv[2] exists below.
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "write" && mode != "check") {
        std::fprintf(stderr, "usage: %s write|check <dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[2];
    int failures = 0;
    for (const Seed& seed : seeds()) {
        const std::string path = dir + "/" + seed.name;
        std::vector<std::uint8_t> bytes;
        if (mode == "write") {
            const auto s = seed.make();
            if (!s) {
                // A seed without a session writes no file, but the loop goes on so that one run
                // reports every failure.
                std::fprintf(stderr, "%s: no session reaches it\n", seed.name);
                ++failures;
                continue;
            }
            bytes = fuzz::encode(*s);
            // The temporary stream closes at the end of this statement, which flushes the file
            // before the seed is played.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        } else {
            bytes = readFile(path);
        }
        // Both modes play the encoded bytes, not the session they came from, so a seed that does
        // not survive encoding fails here too. Observing must be on, or the flags that reached
        // tests stay false.
        const fuzz::Outcome o = fuzz::run(bytes, true);
        // Exactly 4096 bytes still passes; an empty file fails whatever its test says.
        const bool ok = !bytes.empty() && bytes.size() <= MaxSeedBytes && o.broken.empty() && seed.reached(o);
        std::printf("%-32s %5zu bytes %6llu beats  %s%s\n", seed.name, bytes.size(),
                    static_cast<unsigned long long>(o.beats), ok ? "reaches its phase" : "FAILS",
                    o.broken.empty() ? "" : (", invariant broken: " + o.broken).c_str());
        failures += ok ? 0 : 1;
    }
    // One failed seed is enough for exit code 1; code 2 is kept for wrong usage.
    return failures == 0 ? 0 : 1;
}
