#pragma once

#include "board/form1.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

// What happened in the game, read from the board as a player sees it. Sound and speech play the
// same events, so they come from one reader that compares the scene and the state after a beat or
// a handler with a glance it took before; the game itself is never asked, and never changed.
//
//   events::Reader reader(form);           // the first glance
//   form.Beat();                           // or any handler
//   for (const events::Event& e : reader.read(form)) { ... }
//
// The rules by which each kind is told are one table, in game_events.cpp.
namespace events {

enum class Kind : std::uint8_t {
    Launch,        // the ball left its rest: Ctrl, or a paddle that draws steps for a huge resting ball
    PaddleBounce,  // index: the paddle, 0 bottom, 1 top
    WallBounce,    // index: 0 left, 1 right
    EdgeBounce,    // off the field's edge while Strong Plate or Super Ball runs; index: 0 bottom, 1 top
    BrickBroken,   // by the ball or a bomb; index: the brick; at its centre
    PrizeShown,    // index: the prize k; at its centre
    PrizeCaught,   // index: k
    PrizeLost,     // it fell past the bottom paddle, where nothing catches it any more; index: k
    PowerOn,       // index: the power k; for TnT (4), a bomb dropped, at the bomb
    PowerOut,      // a timed power's seconds ran out; index: k
    Bomb,          // the three bombs went off; one event each, index: the bomb; at the bomb
    LifeLost,      // index: the lives left (0 for the last, which game over follows); where the ball was
    GameOver,      // the game-over panel shows
    LevelComplete, // the level-complete panel shows; index: the level
    NewLevel,      // a level begins after Next Level or Replay; index: the level
    Paused,        // Space stopped play
    Resumed,       // Space started it again
    EndOfGame
}; // Next Level after the last level: "End of game"

std::string_view nameOf(Kind kind);

struct Event {
    Kind kind;
    float x = 0; // where it happened: client-area twips (the ball, the brick's centre, the prize...)
    float y = 0;
    std::int16_t index = 0; // as the kind needs: brick i, power k, lives left, the level number

    bool operator==(const Event&) const = default;
};

// The events of one read, in the order of the table's rows. Its capacity is what every row can
// name at once, added up, so a read can never overflow it; it never allocates.
class EventList {
public:
    static constexpr std::size_t Capacity =
        std::tuple_size_v<decltype(Form1::Obj)> + 3 * std::tuple_size_v<decltype(Form1::ImgPrize)> +
        2 * std::tuple_size_v<decltype(Form1::Magics)> - 1 + std::tuple_size_v<decltype(Form1::TNT_Img)> +
        3 * 2 +
        8; // bricks; prizes shown, caught, lost; powers on, timed powers out; bombs; bounces; the rest

    // False, and nothing added, when it is full.
    bool push_back(const Event& event) {
        if (size_ == Capacity) {
            return false;
        }
        events_[size_++] = event;
        return true;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Event& operator[](std::size_t i) const { return events_[i]; }
    const Event* begin() const { return events_.data(); }
    const Event* end() const { return events_.data() + size_; }
    std::size_t count(Kind kind) const;

private:
    std::array<Event, Capacity> events_{};
    std::size_t size_ = 0;
};

// What the reader keeps of a board between two reads: booleans as bit sets, and a few numbers.
struct Glance {
    std::uint64_t bricks = 0;    // bit i: Obj(i) shown
    std::uint8_t prizes = 0;     // bit k: ImgPrize(k) shown
    std::uint8_t prizesPast = 0; // bit k: shown, and fallen past the bottom paddle
    std::uint8_t ready = 0;      // bit k: Magics(k) enabled
    std::uint8_t on = 0;         // bit k: Power_On(k) is 255
    std::uint8_t spent = 0;      // bit k: Power_Time(k) is 0
    std::uint8_t bombs = 0;      // bit j: TNT_Img(j) shown
    std::uint8_t paddles = 0;    // bit p: the shown ball touches paddle p (0 bottom, 1 top)
    std::uint8_t walls = 0;      // bit 0: the shown ball is past the left wall; bit 1: the right
    std::uint8_t edges = 0;      // bit 0: past the bottom edge, bit 1: the top, while they are walls
    std::uint8_t timers = 0;     // bit t: Timer(t + 1) enabled
    bool choosing = false;       // Difficult_fm shown
    bool over = false;           // G_over_fm shown
    bool complete = false;       // Complete_fm shown
    bool pauseShown = false;     // Label7 ("Pause") shown
    bool ballShown = false;      // CCL shown
    std::array<std::int16_t, 2> step{};
    std::uint8_t lives = 0;
    std::uint8_t level = 0;

    // Two equal glances name nothing: every case needs something in them to change. Where the
    // ball is only says where an event happened, so it is kept beside them.
    bool operator==(const Glance&) const = default;
    static Glance of(const Form1& board);
};

struct Place {
    float x = 0, y = 0;
};

class Reader {
public:
    explicit Reader(const Form1& board) { reset(board); } // takes the first glance
    void reset(const Form1& board);                       // a fresh glance, naming nothing
    EventList read(const Form1& board); // what happened since the last glance; then glances again

private:
    Glance was_;
    Place ballWas_; // the ball's centre at the last glance: where a lost ball was last seen
};

} // namespace events
