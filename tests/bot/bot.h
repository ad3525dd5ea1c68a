#pragma once

#include "board/form1.h"
#include "replay/session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A player that plays the real game through its handlers, as a person at the keyboard would,
// on the fake clock of a session: it reads the board before every beat and sends keys and clicks.
namespace bot {

inline constexpr std::uint64_t BeatsPerSecond = 64;

struct Options {
    std::size_t difficulty = 0;     // the option chosen at Start: 0 Easy to 3 Very Hard
    bool cycleDifficulties = false; // after each level 7, New Game at the next difficulty
    int keyRepeatBeats = 2;         // a held arrow repeats its key-down this often (0: never)
    int stallSeconds = 4;           // this long without a broken brick, hold an arrow at the contact
    int pauseEverySeconds = 0;      // pause for half a second this often (0: never)
    int replayEvery = 0;            // replay every n-th completed level (0: never)
    int gameOverEverySeconds = 0;   // this often, let the ball go until the game is over (0: never)
};

// Play through every phase, as the soak plays: every difficulty and level, pauses, replays,
// New Games and game overs.
inline Options everyPhase() {
    Options options;
    options.cycleDifficulties = true;
    options.pauseEverySeconds = 97;
    options.replayEvery = 5;
    options.gameOverEverySeconds = 600;
    return options;
}

// Where and when the ball next reaches a paddle's row, if it does before anything else happens.
struct Intercept {
    bool found = false;
    bool bottom = false;
    std::uint64_t beat = 0; // the beat at which it gets there
    float ballLeft = 0;
};

class Player {
public:
    explicit Player(const Options& options) : options_(options), difficulty_(options.difficulty) {}

    // The events to send before beat number `beat`, given the board as it stands.
    void act(const Form1& form, std::uint64_t beat, std::vector<session::Event>& out);

    std::size_t difficulty() const { return difficulty_; }
    int ballsLetGo() const { return ballsLetGo_; }
    int ridesLeft() const { return ridesLeft_; }

private:
    void onPanel(const Form1& form, std::vector<session::Event>& out);
    void inPlay(const Form1& form, std::uint64_t beat, std::vector<session::Event>& out);
    const Intercept& intercept(const Form1& form, std::uint64_t beat);
    std::int16_t steer(const Form1& form, std::uint64_t beat, const Intercept& next) const;
    void releaseKeys(const Form1& form, std::vector<session::Event>& out);

    Options options_;
    std::size_t difficulty_;
    std::int16_t heldArrow_ = 0; // the arrow the player keeps down, 0 for none
    std::uint64_t lastRepeat_ = 0;
    std::uint64_t lastBreak_ = 0;
    std::size_t standing_ = 0; // bricks standing at the previous look
    std::uint64_t nextPause_ = 0;
    std::uint64_t pauseEnds_ = 0;
    bool pausing_ = false;
    int completions_ = 0;
    bool newGameAtThisLevel_ = false;
    std::uint64_t nextGameOver_ = 0;
    bool careless_ = false;
    std::uint64_t outsideSince_ = 0; // the first beat of the ball's latest spell beyond a side wall
    bool lettingGo_ = false;
    int ballsLetGo_ = 0;
    int ridingFor_ = 0; // beats the ball has stayed inside the top paddle's height
    bool leavingRide_ = false;
    int ridesLeft_ = 0;

    // The prediction holds while the ball keeps to the course it foresaw, beat by beat.
    struct Place {
        float x = 0, y = 0, width = 0, height = 0;
        std::array<std::int16_t, 2> step{};
        std::size_t standing = 0;
        bool operator==(const Place&) const = default;
    };
    static Place placeOf(const Form1& form);
    std::vector<Place> course_; // [t]: the ball before beat predictedAt_ + t
    std::uint64_t predictedAt_ = 0;
    Intercept intercept_;
};

struct Stats {
    std::vector<std::uint8_t> completedLevels;       // Level_No of each completed level, in order
    std::array<std::array<int, 7>, 4> completedAt{}; // by difficulty, then level
    int gameOvers = 0;
    int livesLost = 0;
    int bricksBroken = 0; // by the ball or by bombs
    int prizesCaught = 0;
    std::array<int, 5> powersUsed{};       // F1 to F4 switched on; [4] counts detonations
    std::uint64_t longestWithoutBreak = 0; // beats in play without a brick broken
    std::uint64_t softLockAt = 0;          // the beat at which play first went 5 minutes without a break
    int ballsLetGo = 0;                    // balls trapped beyond a side wall that the player let go
    int ridesLeft = 0;                     // balls riding along the top paddle that the player left
    int unreachableEvents = 0;             // events the player sent that were not on screen
    std::string brokenInvariant;           // the first one, with the beat and event
    bool lookAheadDrew = false;            // the player's look-ahead took a draw (it must not)
};

// A board played by a Player on a session platform, with every event recorded in a session.
class Game {
public:
    static constexpr std::uint64_t SoftLockBeats = 5 * 60 * BeatsPerSecond;

    Game(std::uint64_t seed, const Options& options);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The player's events, one beat, and every 64th beat the wall clock's next second.
    void beat();
    // Runs each beat's ticks with `ticks` instead of Form1::Beat, so that a test can look between them.
    void runTicksWith(std::function<void(Form1&)> ticks) { ticks_ = std::move(ticks); }

    const Form1& form() const { return form_; }
    const session::Session& log() const { return log_; }
    const Stats& stats() const { return stats_; }
    std::uint64_t beats() const { return beats_; }
    bool ended() const { return platform_.ended(); }

private:
    void send(const session::Event& event);
    void check(const char* after);
    void observe();

    session::SessionPlatform platform_;
    Form1 form_;
    Player player_;
    session::Session log_;
    Stats stats_;
    std::vector<session::Event> pending_;
    std::uint64_t beats_ = 0;
    std::uint64_t lastBreak_ = 0;
    std::function<void(Form1&)> ticks_;

    // What the previous beat showed, to see changes.
    std::size_t standing_ = 0;
    bool complete_ = false, over_ = false;
    std::uint8_t lives_ = 0;
    std::array<bool, 5> enabled_{};
    std::array<std::uint8_t, 5> on_{};
};

std::size_t standingBricks(const Form1& form);

} // namespace bot
