#pragma once

#include "events/game_events.h"
#include "replay/session.h"
#include "sound/mixer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A player who cannot see the board: it hears only the game's stereo output, as the mixer renders
// it beat by beat, and presses only the arrows and Ctrl.
namespace earbot {

inline constexpr int BeatFrames = sound::SampleRate / 64; // 750 frames a beat

// What one beat of sound says about the ball tone.
struct Heard {
    bool tone = false;
    float pan = 0;    // -1 left ... 1 right
    float height = 0; // 0 at the bottom paddle ... 1 at the top one, from the pitch
};

// Picks the ball tone out of a beat of output: it follows the tone's pitch from beat to beat and
// weighs the two channels at that pitch only, so that other sounds sway it little.
class Ear {
public:
    Ear();
    Heard listen(std::span<const float> interleaved);

private:
    struct Reading {
        float hz = 0;
        float left = 0, right = 0; // amplitudes at hz
    };
    Reading strongest(float lowHz, float highHz, int steps) const;
    float amplitude(const std::vector<float>& channel, float hz) const;

    std::vector<float> window_, left_, right_;
    float hz_ = 0; // the pitch followed, 0 while none is
};

// The keys a player presses for what it hears.
class Player {
public:
    void act(const Heard& heard, std::vector<session::Event>& out);

    int launches() const { return launches_; }

private:
    void hold(std::int16_t arrow, std::vector<session::Event>& out);

    std::int16_t held_ = 0;
    bool ctrlDown_ = false;
    int silentBeats_ = 0;
    int launches_ = 0;
    float lastHeight_ = 0;
    bool nudging_ = false;
    bool nudgeRight_ = false;
};

struct Result {
    bool cleared = false;
    std::uint64_t beats = 0;
    int livesLost = 0;
    int launches = 0;
    int wallRides = 0; // spells of the ball beyond a side wall for more than two beats
    int gameOvers = 0;
};

// A game on the session platform at Easy, started as a player starts it, and played by ear. Only
// the tests look at the board, to arrange it and to count what happened.
class Game {
public:
    explicit Game(std::uint64_t seed);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void beat(); // the player's keys for what it heard, a beat, and the beat's sound
    Form1& form() { return form_; }
    const Result& result() const { return result_; }
    bool over() const { return form_.G_over_fm.Visible || form_.Complete_fm.Visible || platform_.ended(); }
    void setListening(bool on) { listening_ = on; } // off: the player presses nothing

private:
    void send(const std::vector<session::Event>& events);

    session::SessionPlatform platform_;
    Form1 form_;
    std::unique_ptr<sound::Mixer> mixer_;
    events::Reader reader_;
    Ear ear_;
    Player player_;
    Heard heard_;
    bool listening_ = true;
    std::vector<float> out_;
    std::vector<session::Event> keys_;
    Result result_;
    std::uint8_t lives_ = 0;
    int beyondWall_ = 0;
};

// Plays level 1 until it is clear, the game is over or the budget is spent.
Result playLevelOne(std::uint64_t seed, std::uint64_t budgetBeats);

} // namespace earbot
