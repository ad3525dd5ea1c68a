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
    float pan = 0;      // -1 left ... 1 right
    float height = 0;   // 0 at the bottom paddle ... 1 at the top one, from the pitch
    bool clear = false; // the tone alone at its pitch: its level is the tone's own
};

// Picks the ball tone out of a beat of output: it listens near the pitch where it expects the tone
// and weighs the two channels at that pitch only, so that other sounds sway it little. Where
// another sound shares the pitch, the level there is not the tone's, and the hearing is not clear.
class Ear {
public:
    Ear();
    Heard listen(std::span<const float> interleaved, float expectedHeight, int unheard);

private:
    struct Reading {
        float hz = 0;
        float left = 0, right = 0; // amplitudes at hz
    };
    Reading strongest(float lowHz, float highHz, int steps) const;
    Reading amplitudes(float hz) const;

    std::vector<float> window_, left_, right_;
};

// The keys a player presses for what it hears. It keeps track of the ball between hearings, as a
// listener does: where it was, how it moved, and how the player's own paddle moved since; so a
// sound that hides the tone for a moment does not throw it off.
// How much a player does beyond following the tone.
enum class Style : std::uint8_t {
    FollowsOnly, // holds the arrow towards the tone until it is centred, and nothing else
    Plays,       // besides, gives the ball a fresh course at the paddle, and minds the walls
};

class Player {
public:
    // What a player knows of the board without looking: its size, the paddle's and the ball's.
    struct Geometry {
        float fieldLeft = 0, fieldRight = 0, paddleWidth = 0, ballWidth = 0;
    };
    Player(const Geometry& geometry, Style style)
        : geometry_(geometry), style_(style), paddle_((geometry.fieldLeft + geometry.fieldRight) / 2) {}

    void act(const Heard& heard, std::vector<session::Event>& out);
    float expectedHeight() const {
        return tracking_ ? height_ + rise_ : -1;
    } // where to listen next, -1 anywhere

    int unheard() const { return unheard_; }
    int launches() const { return launches_; }

private:
    void follow(const Heard& heard);
    void hold(std::int16_t arrow, std::vector<session::Event>& out);

    void movePaddle();
    bool nearAWall() const;

    Geometry geometry_;
    Style style_;
    float paddle_; // the bottom paddle's centre, reckoned from the arrows held
    std::int16_t held_ = 0;
    bool ctrlDown_ = false;
    int silentBeats_ = 0;
    int launches_ = 0;
    bool nudging_ = false;
    bool nudgeRight_ = false;

    // The ball as followed: beside the paddle's centre (twips), its height, and their change a beat.
    bool tracking_ = false;
    float beside_ = 0, height_ = 0;
    float drift_ = 0, rise_ = 0; // the ball's own motion across (twips) and up (height) a beat
    float shift_ = 0;            // how far the paddle moved in the last beat, as the held arrow says
    int unheard_ = 0;            // beats followed by reckoning alone
    float heardBeside_ = 0, heardHeight_ = 0; // where the ball was last heard
    float movedSince_ = 0;                    // how far the paddle moved since
    int stillBeats_ = 0; // beats the ball has stood still across beside a wall: it rides it
};

struct Result {
    bool cleared = false;
    std::uint64_t beats = 0;
    int livesLost = 0;
    int launches = 0;
    int wallRides = 0; // spells of the ball beyond a side wall for more than two beats
    int gameOvers = 0;
    int otherInputs = 0; // anything the player sent but the arrows and Ctrl
};

// A game on the session platform at Easy, started as a player starts it, and played by ear. Only
// the tests look at the board, to arrange it and to count what happened.
class Game {
public:
    explicit Game(std::uint64_t seed, Style style = Style::Plays);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void beat(); // the player's keys for what it heard, a beat, and the beat's sound
    Form1& form() { return form_; }
    const Result& result() const { return result_; }
    std::span<const float> lastBeat() const { return out_; } // the beat's stereo frames, as heard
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
