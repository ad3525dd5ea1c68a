#pragma once

#include "board/clickables.h"
#include "board/form1.h"
#include "board/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A session of play: the inputs of a scripted platform (a seed for its random draws, and the
// clock moves in the log) and the events a player sends. Playing the same session on a fresh
// board gives the same game, so bots, replays and the fuzzer all speak this one vocabulary.
namespace session {

// The controls that have handlers, as a player reaches them on screen or in the menu: the board's
// click targets that have one, then its menu commands that have one, in the board's order. A
// session's text names them; its byte form (the fuzzer's) numbers them, so that order is part of
// the recorded corpus.
enum class Control : std::uint8_t {};

struct ControlEntry {
    Ctl object{};                    // a scene object, unless item is set
    MenuItem Form1::*item = nullptr; // a menu item
    design::Handlers handlers;
};

namespace detail {
constexpr std::size_t controlCount() {
    std::size_t n = 0;
    for (const auto& target : design::ClickTargets) {
        n += target.handlers ? 1 : 0;
    }
    for (const auto& command : design::MenuCommands) {
        n += command.click ? 1 : 0;
    }
    return n;
}
} // namespace detail

inline constexpr std::size_t ControlCount = detail::controlCount();

inline constexpr std::array<ControlEntry, ControlCount> Controls = [] {
    std::array<ControlEntry, ControlCount> controls{};
    std::size_t k = 0;
    for (const auto& target : design::ClickTargets) {
        if (target.handlers) {
            controls[k++] = {.object = target.control, .handlers = *target.handlers};
        }
    }
    for (const auto& command : design::MenuCommands) {
        if (command.click) {
            controls[k++] = {.item = command.item, .handlers = {.click = *command.click}};
        }
    }
    return controls;
}();

// The control of a scene object or a menu item that has a handler.
constexpr Control control(Ctl object) {
    for (std::size_t k = 0; k < ControlCount; ++k) {
        if (Controls[k].item == nullptr && Controls[k].object == object) {
            return static_cast<Control>(k);
        }
    }
    throw std::invalid_argument("no handler");
}
constexpr Control control(MenuItem Form1::*item) {
    for (std::size_t k = 0; k < ControlCount; ++k) {
        if (Controls[k].item == item) {
            return static_cast<Control>(k);
        }
    }
    throw std::invalid_argument("no handler");
}

std::string_view controlName(Control control);

enum class Kind : std::uint8_t {
    Beats,      // a: how many beats, each Form1::Beat
    KeyDown,    // a: key code, b: Shift set
    KeyUp,      // a: key code, b: Shift set
    Click,      // a: the control
    MouseDown,  // a: the control
    MouseUp,    // a: the control
    Choose,     // a: the option button the player selects
    NextSecond, // the wall clock moves on by one second
    SetSecond,  // a: the second of the minute the wall clock jumps to
    Draw,       // a: a 24-bit draw, a / 2^24, given out before the generator's own
};

struct Event {
    Kind kind = Kind::Beats;
    std::int32_t a = 0;
    std::int32_t b = 0;

    bool operator==(const Event&) const = default;
};

struct Session {
    std::uint64_t seed = 0;
    std::vector<Event> events;

    bool operator==(const Session&) const = default;
};

// Appends an event, merging runs of beats so that logs stay short.
void append(std::vector<Event>& events, const Event& event);

// The scripted platform of a session. Draws come from the queued values first, then from a
// generator started from the seed; the game's re-seeding does not change them,
// because the draws are the session's script. A message box stays open for BoxBeats beats of the
// board that was clicked, its enabled ticks running behind the box as they do in the window; the
// clock stands still meanwhile.
class SessionPlatform : public Platform {
public:
    static constexpr float StartSeconds = 43200;  // noon
    static constexpr std::int32_t BoxBeats = 128; // two seconds, as a player reads and presses OK

    explicit SessionPlatform(std::uint64_t seed) : state_(seed) {}

    float SecondsSinceMidnight() override { return seconds_; }
    std::uint8_t SecondOfMinute() override { return second_; }
    float Rnd() override;
    void Randomize(float /*seed*/) override {}
    void MsgBox(const std::string& text, const std::string& title) override;
    void End() override { ended_ = true; }
    void SetFocus(const PushButton& /*button*/) override {}

    void nextSecond();
    void setSecond(std::uint8_t second);
    void queueDraw(std::uint32_t bits24);
    // The board whose ticks run behind a box; none, and a box returns at once.
    void setBoardBehindBoxes(Form1* form) { board_ = form; }

    bool ended() const { return ended_; }
    std::uint64_t draws() const { return draws_; }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::uint64_t state_;
    std::deque<float> queued_;
    float seconds_ = StartSeconds;
    std::uint8_t second_ = 0;
    bool ended_ = false;
    std::uint64_t draws_ = 0;
    std::vector<std::string> messages_;
    Form1* board_ = nullptr;
};

// Whether a player can send the event now. A panel's buttons and options can be clicked only
// while the panel is shown and no panel in front of it covers them whole; the Exit label and the
// menu items whenever they are shown and enabled. Keys, beats and the clock always reach the game.
bool reachable(const Form1& form, const Event& event);

// Sends one event that is not a run of beats to the board or its platform.
void send(Form1& form, SessionPlatform& platform, const Event& event);

// Plays one event; a run of beats calls afterBeat() after each beat, and stops early if it
// returns false. Returns false once the program has ended or afterBeat() asked to stop.
template <typename AfterBeat>
bool play(Form1& form, SessionPlatform& platform, const Event& event, AfterBeat&& afterBeat) {
    if (event.kind != Kind::Beats) {
        send(form, platform, event);
        return !platform.ended();
    }
    for (std::int32_t i = 0; i < event.a; ++i) {
        form.Beat();
        if (!afterBeat()) {
            return false;
        }
    }
    return !platform.ended();
}

// The text form of a session: a "seed" line, then the events as tokens separated by blanks.
// B64 beats, D37/0 key down, U37/0 key up, C:Cmd_Start click, M: mouse down, R: mouse up (release),
// O2 option, S next second, J30 jump to a second, Q123 queued draw. '#' starts a comment line.
std::string toText(const Session& session);
std::optional<Session> fromText(std::string_view text);

} // namespace session
