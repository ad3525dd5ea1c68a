#include "events/game_events.h"

#include "bot/bot.h"
#include "replay/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using events::Kind;

// What a game's reads named, checked against the board read by read where the state tells the same
// thing another way: every brick the ball breaks scores 10, and every lost life lowers Lives by one.
struct Tally {
    std::array<int, 18> of{};
    std::array<int, 5> powersOn{}; // by power k; for TnT, the bombs dropped
    std::size_t largest = 0;       // the most events one read named
    std::string firstDisagreement;
    std::int16_t score = 0;
    std::uint8_t lives = 0;

    explicit Tally(const Form1& board) : score(board.Score), lives(board.Lives) {}

    int operator[](Kind kind) const { return of[static_cast<std::size_t>(kind)]; }

    void add(const events::EventList& list, const Form1& board, const std::string& when) {
        largest = std::max(largest, list.size());
        for (const events::Event& e : list) {
            ++of[static_cast<std::size_t>(e.kind)];
            if (e.kind == Kind::PowerOn) {
                ++powersOn.at(static_cast<std::size_t>(e.index));
            }
        }
        // Bombs clear bricks without scoring; set-up puts the score back to 0.
        const auto broken = static_cast<int>(list.count(Kind::BrickBroken));
        if (board.Score > score && list.count(Kind::Bomb) == 0 && broken * 10 != board.Score - score) {
            disagree(when + ": score rose by " + std::to_string(board.Score - score) + " and " +
                     std::to_string(broken) + " bricks were named");
        }
        const int livesLost = board.Lives < lives ? lives - board.Lives : 0;
        if (static_cast<int>(list.count(Kind::LifeLost)) != livesLost) {
            disagree(when + ": " + std::to_string(livesLost) + " lives lost and " +
                     std::to_string(list.count(Kind::LifeLost)) + " named");
        }
        score = board.Score;
        lives = board.Lives;
    }
    void disagree(const std::string& what) {
        if (firstDisagreement.empty()) {
            firstDisagreement = what;
        }
    }
};

session::Session recorded(std::string& header) {
    std::ifstream file(TWINBREAK_RECORDED_SESSION);
    std::stringstream text;
    text << file.rdbuf();
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line) && line.rfind("#", 0) == 0) {
        header += line + "\n";
    }
    const auto s = session::fromText(text.str());
    return s ? *s : session::Session{};
}

// The recorded session's header counts what the bot saw as it recorded it; the reader, read after
// every event and every beat of the replay, names the same.
TEST(PlayedEvents, TheRecordedSessionNamesWhatItsHeaderCounts) {
    std::string header;
    const session::Session s = recorded(header);
    ASSERT_FALSE(s.events.empty()) << "cannot read " << TWINBREAK_RECORDED_SESSION;
    int levels = 0, gameOvers = 0, livesLost = 0, bricks = 0, prizes = 0;
    ASSERT_EQ(std::sscanf(header.substr(header.find("levels completed")).c_str(),
                          "levels completed %d, game overs %d, lives lost %d, bricks %d, prizes %d", &levels,
                          &gameOvers, &livesLost, &bricks, &prizes),
              5)
        << header;

    session::SessionPlatform platform(s.seed);
    Form1 form(platform);
    form.Form_Load();
    events::Reader reader(form);
    Tally tally(form);
    std::size_t beat = 0;
    for (const session::Event& event : s.events) {
        const bool going = session::play(form, platform, event, [&] {
            tally.add(reader.read(form), form, "beat " + std::to_string(++beat));
            return true;
        });
        if (event.kind != session::Kind::Beats) {
            tally.add(reader.read(form), form, "an event after beat " + std::to_string(beat));
        }
        ASSERT_TRUE(going);
    }

    EXPECT_EQ(tally.firstDisagreement, "");
    EXPECT_EQ(tally[Kind::LevelComplete], levels);
    EXPECT_EQ(tally[Kind::GameOver], gameOvers);
    EXPECT_EQ(tally[Kind::LifeLost], livesLost);
    EXPECT_EQ(tally[Kind::BrickBroken], bricks);
    EXPECT_EQ(tally[Kind::PrizeCaught], prizes);
    // It went on to level 2, paused, and set bombs off.
    EXPECT_EQ(tally[Kind::NewLevel], levels);
    EXPECT_GT(tally[Kind::Paused], 0);
    EXPECT_GT(tally[Kind::Bomb], 0);
    EXPECT_EQ(tally[Kind::Bomb] % 3, 0);
    std::printf("recorded session: at most %zu events in one read\n", tally.largest);
}

// The bot plays twenty minutes with pauses, replays and game overs; a read after each of its beats
// names what its own look at the board counted.
TEST(PlayedEvents, TheBotsGameNamesWhatTheBotCounted) {
    bot::Options options;
    options.difficulty = 1;
    options.pauseEverySeconds = 30;
    options.replayEvery = 2;
    options.gameOverEverySeconds = 300;
    bot::Game game(77, options);
    events::Reader reader(game.form());
    Tally tally(game.form());
    constexpr std::uint64_t Beats = 20 * 60 * bot::BeatsPerSecond;
    while (game.beats() < Beats && !game.ended()) {
        game.beat();
        tally.add(reader.read(game.form()), game.form(), "beat " + std::to_string(game.beats()));
    }

    const bot::Stats& s = game.stats();
    EXPECT_EQ(tally.firstDisagreement, "");
    EXPECT_EQ(tally[Kind::BrickBroken], s.bricksBroken);
    EXPECT_EQ(tally[Kind::LifeLost], s.livesLost);
    EXPECT_EQ(tally[Kind::GameOver], s.gameOvers);
    EXPECT_EQ(tally[Kind::LevelComplete], static_cast<int>(s.completedLevels.size()));
    EXPECT_EQ(tally[Kind::PrizeCaught], s.prizesCaught);
    EXPECT_LE(tally[Kind::PrizeCaught] + tally[Kind::PrizeLost], tally[Kind::PrizeShown]);
    EXPECT_EQ(tally[Kind::Bomb], 3 * s.powersUsed[4]);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(tally.powersOn[k], s.powersUsed[k]) << "power " << k;
    }
    EXPECT_GE(tally.powersOn[4], tally[Kind::Bomb]);
    EXPECT_LE(tally[Kind::PowerOut], tally[Kind::PowerOn]);
    EXPECT_GT(tally[Kind::Paused], 0);
    EXPECT_GE(tally[Kind::Resumed], tally[Kind::Paused] - 1);
    EXPECT_LE(tally[Kind::Resumed], tally[Kind::Paused]);
    EXPECT_GT(tally[Kind::GameOver], 0);
    EXPECT_GT(tally[Kind::PaddleBounce], 0);
    EXPECT_GT(tally[Kind::WallBounce], 0);
    std::printf("bot: %d bricks, %d lives lost, %d levels, %d game overs, %d pauses, %d bounces off paddles, "
                "%d off walls, %d off edges; at most %zu events in one read\n",
                tally[Kind::BrickBroken], tally[Kind::LifeLost], tally[Kind::LevelComplete],
                tally[Kind::GameOver], tally[Kind::Paused], tally[Kind::PaddleBounce],
                tally[Kind::WallBounce], tally[Kind::EdgeBounce], tally.largest);
}

} // namespace
