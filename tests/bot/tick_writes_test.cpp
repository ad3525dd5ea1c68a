// The window compares only what the ticks may write after a beat: the table of those writes must
// hold every write any tick makes, on boards in every phase the bot plays through.

#include "board/tick_writes.h"
#include "bot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::uint64_t Seed = 20261224;
constexpr std::uint64_t Hours = 1;

using tick_writes::Properties;
using tick_writes::Table;

// The properties in which each object's elements differ between two boards, by Ctl.
Table differences(const Form1& before, const Form1& after) {
    Table differ{};
    scene::forEachObject([&](const auto& entry) {
        using Elements = scene::Elements<typename std::remove_cvref_t<decltype(entry)>::type>;
        Properties& bits = differ[static_cast<std::size_t>(entry.control)];
        for (std::size_t i = 0; i < Elements::count; ++i) {
            bits |= tick_writes::differences(Elements::at(after.*entry.member, i),
                                             Elements::at(before.*entry.member, i));
        }
    });
    return differ;
}

std::string described(const Table& writes) {
    std::string text;
    for (std::size_t c = 0; c < writes.size(); ++c) {
        for (std::size_t p = 0; p < sizeof(Properties) * 8; ++p) {
            if (((writes[c] >> p) & 1U) != 0) {
                text +=
                    std::string(scene::nameOf(static_cast<Ctl>(c))) + " property " + std::to_string(p) + "; ";
            }
        }
    }
    return text;
}

struct Tick {
    const char* name;
    Timer Form1::*timer;
    void (Form1::*run)();
    const Table& writes;
};

const std::array<Tick, 3> Ticks{{
    {"Timer1", &Form1::Timer1, &Form1::Timer1_Timer, tick_writes::Timer1},
    {"Timer2", &Form1::Timer2, &Form1::Timer2_Timer, tick_writes::Timer2},
    {"Timer3", &Form1::Timer3, &Form1::Timer3_Timer, tick_writes::Timer3},
}};

// Hours of play as the soak plays it: every difficulty and level, pauses, replays, New Games and
// game overs. Each beat runs its ticks one by one, as Form1::Beat does, and what each tick changed
// in the scene, the window's title and the menu is held against the table.
TEST(TickWrites, TheTableHoldsEveryWriteOfEveryTickAndNothingNoTickWrites) {
    bot::Game game(Seed, bot::everyPhase());

    std::array<Table, Ticks.size()> seen{};
    std::string missing;
    std::string outsideTheScene;
    game.runTicksWith([&](Form1& form) {
        for (std::size_t k = 0; k < Ticks.size(); ++k) {
            const Tick& tick = Ticks[k];
            if (!(form.*tick.timer).Enabled) {
                continue;
            }
            const Form1 before = form;
            (form.*tick.run)();
            const Table wrote = differences(before, form);
            Table unlisted{};
            for (std::size_t c = 0; c < wrote.size(); ++c) {
                seen[k][c] |= wrote[c];
                unlisted[c] = wrote[c] & ~tick.writes[c];
            }
            if (missing.empty() && unlisted != Table{}) {
                missing = std::string(tick.name) + " at beat " + std::to_string(game.beats()) + ": " +
                          described(unlisted);
            }
            const bool menuSame = form.Vbf == before.Vbf && form.VBNGame == before.VBNGame &&
                                  form.VBAbout == before.VBAbout && form.VBHelp == before.VBHelp &&
                                  form.VBExit == before.VBExit;
            if (outsideTheScene.empty() && (form.Caption != before.Caption || !menuSame)) {
                outsideTheScene = std::string(tick.name) + " at beat " + std::to_string(game.beats());
            }
        }
    });

    const std::uint64_t total = Hours * 3600 * bot::BeatsPerSecond;
    while (game.beats() < total && !game.ended()) {
        game.beat();
    }
    ASSERT_EQ(game.beats(), total);
    EXPECT_EQ(missing, "") << "a tick wrote what src/board/tick_writes.h does not list";
    EXPECT_EQ(outsideTheScene, "") << "a tick wrote the window's title or the menu";
    // The play went through every phase: each listed write was made, so the table is no wider
    // than the ticks and the run no narrower than the table.
    for (std::size_t k = 0; k < Ticks.size(); ++k) {
        EXPECT_EQ(described(seen[k]), described(Ticks[k].writes)) << Ticks[k].name;
    }
}

} // namespace
