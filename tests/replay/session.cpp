/*
 * Carries a session's events between three forms: text, the event list, and calls on the board and
 * its platform. fromText() turns each token into an event and toText() writes them back. When a
 * session is played, send() takes one event to a key handler, a control's handler or an option, or
 * to the platform's clock and draw queue. The board then reads that clock and those draws through
 * SessionPlatform, so the seed and the log together settle what it sees. reachable() judges from
 * the board's current state whether a player could send an event, and send() does not consult it.
 */
#include "session.h"

#include "board/members.h"

#include <array>
#include <charconv>
#include <functional>
#include <sstream>

namespace session {

namespace {

// SplitMix64: small, fast, and the same on every compiler.
std::uint64_t nextBits(std::uint64_t& state) {
    // The state moves on by a fixed step and the mixing works on the copy z, so the nth result
    // depends on nothing but the seed and n. Unsigned overflow wraps by definition, which keeps
    // this the same everywhere.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr float DrawScale = 1.0F / 16777216.0F; // 2^-24: every 24-bit value maps exactly into [0, 1)

struct Rect {
    float left, top, right, bottom;
};

// x and y shift a control that is placed relative to its panel into the form's coordinates. An
// object standing on the form itself needs no shift.
template <typename Control> Rect rectOf(const Control& c, float x = 0, float y = 0) {
    return {x + c.Left, y + c.Top, x + c.Left + c.Width, y + c.Top + c.Height};
}

// Shared edges count as inside, so a panel of exactly the same size and place covers.
bool inside(const Rect& inner, const Rect& outer) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// Whether a windowed object of the window in front of the panel covers the area whole.
bool covered(const Form1& form, Ctl panel, const Rect& area) {
    // The stack is walked from the front, and reaching the panel itself ends the search: whatever
    // comes later lies behind it and cannot cover it.
    for (const SceneRef front : design::WindowedStack) {
        if (front.control == panel) {
            return false;
        }
        const bool covers = visitObject(
            front,
            [&](const auto& object) {
                if constexpr (requires { object.Left; }) {
                    // One object must cover the area alone. A button half hidden by a panel can
                    // still be clicked, and so can one hidden by two panels that each cover a
                    // part.
                    return object.Visible && inside(area, rectOf(object));
                } else {
                    return false;
                }
            },
            form);
        if (covers) {
            return true;
        }
    }
    return false;
}

// A scene object can be clicked while it is shown and enabled, on a panel that is shown, enabled
// and not covered in front of it.
bool reachable(const Form1& form, SceneRef ref) {
    return visitObject(
        ref,
        [&](const auto& object) {
            if constexpr (requires { object.Enabled; }) {
                const auto panel = design::containerOf(ref.control);
                // An object without a container stands on the form, so its own two flags decide.
                // The same return gives false for a hidden or disabled object, whatever its panel.
                if (!object.Visible || !object.Enabled || !panel) {
                    return object.Visible && object.Enabled;
                }
                return visitObject(
                    {*panel},
                    [&](const auto& holder) {
                        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(holder)>, Frame>) {
                            // The object's place is shifted by its panel's, because covered()
                            // compares it with panels measured on the form.
                            return holder.Visible && holder.Enabled &&
                                   !covered(form, *panel, rectOf(object, holder.Left, holder.Top));
                        } else {
                            return false;
                        }
                    },
                    form);
            } else {
                return false;
            }
        },
        form);
}

// A menu item has no place on the board, so nothing can cover it. The number must be in range
// already, since it indexes the table unchecked.
bool reachable(const Form1& form, Control control) {
    const ControlEntry& entry = Controls[static_cast<std::size_t>(control)];
    if (entry.item != nullptr) {
        const MenuItem& item = form.*entry.item;
        return item.Visible && item.Enabled;
    }
    return reachable(form, SceneRef{entry.object});
}

// Test an event's number with this before casting it to Control, which is eight bits wide: 256
// would otherwise become control 0.
bool validControl(std::int32_t a) {
    return a >= 0 && a < static_cast<std::int32_t>(ControlCount);
}

// A control need not have all three handlers. Menu items carry a click alone, so a press or
// release sent to one does nothing.
void run(Form1& form, void (Form1::*handler)()) {
    if (handler != nullptr) {
        std::invoke(handler, form);
    }
}

// The whole text must be one number: an empty text, "12x", "+5" and a value beyond 32 bits all
// fail, while "-3" is read.
bool parseInt(std::string_view text, std::int32_t& value) {
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

// The token must not be empty, as its first character is read at once. fromText() keeps to this
// because its words come from a stream's >>.
std::optional<Event> parseToken(std::string_view token) {
    const char tag = token.front();
    const std::string_view rest = token.substr(1);
    Event event;
    switch (tag) {
    case 'B':
        event.kind = Kind::Beats;
        return parseInt(rest, event.a) && event.a > 0 ? std::optional(event) : std::nullopt;
    case 'D':
    case 'U': {
        event.kind = tag == 'D' ? Kind::KeyDown : Kind::KeyUp;
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos || !parseInt(rest.substr(0, slash), event.a) ||
            !parseInt(rest.substr(slash + 1), event.b)) {
            return std::nullopt;
        }
        return event;
    }
    case 'C':
    case 'M':
    case 'R': {
        event.kind = tag == 'C' ? Kind::Click : tag == 'M' ? Kind::MouseDown : Kind::MouseUp;
        if (rest.empty() || rest.front() != ':') {
            return std::nullopt;
        }
        // Controls are looked up by name, so a text log keeps its meaning if the table's order
        // changes.
        for (std::size_t c = 0; c < ControlCount; ++c) {
            if (controlName(static_cast<Control>(c)) == rest.substr(1)) {
                event.a = static_cast<std::int32_t>(c);
                return event;
            }
        }
        return std::nullopt;
    }
    case 'O':
        event.kind = Kind::Choose;
        return parseInt(rest, event.a) ? std::optional(event) : std::nullopt;
    case 'S':
        event.kind = Kind::NextSecond;
        return rest.empty() ? std::optional(event) : std::nullopt;
    case 'J':
        event.kind = Kind::SetSecond;
        return parseInt(rest, event.a) && event.a >= 0 && event.a < 60 ? std::optional(event) : std::nullopt;
    case 'Q':
        event.kind = Kind::Draw;
        // The upper bound keeps the draw below 1: the largest value, 16777215, gives 16777215 /
        // 2^24.
        return parseInt(rest, event.a) && event.a >= 0 && event.a < (1 << 24) ? std::optional(event)
                                                                              : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The inverse of parseToken(): a new kind needs its tag in both.
std::string token(const Event& e) {
    switch (e.kind) {
    case Kind::Beats:
        return "B" + std::to_string(e.a);
    case Kind::KeyDown:
        return "D" + std::to_string(e.a) + "/" + std::to_string(e.b);
    case Kind::KeyUp:
        return "U" + std::to_string(e.a) + "/" + std::to_string(e.b);
    case Kind::Click:
        return "C:" + std::string(controlName(static_cast<Control>(e.a)));
    case Kind::MouseDown:
        return "M:" + std::string(controlName(static_cast<Control>(e.a)));
    case Kind::MouseUp:
        return "R:" + std::string(controlName(static_cast<Control>(e.a)));
    case Kind::Choose:
        return "O" + std::to_string(e.a);
    case Kind::NextSecond:
        return "S";
    case Kind::SetSecond:
        return "J" + std::to_string(e.a);
    case Kind::Draw:
        return "Q" + std::to_string(e.a);
    }
    return "?";
}

} // namespace

std::string_view controlName(Control control) {
    const auto c = static_cast<std::size_t>(control);
    if (c >= ControlCount) {
        return "?";
    }
    return Controls[c].item != nullptr ? scene::nameOf(Controls[c].item) : scene::nameOf(Controls[c].object);
}

// Only neighbouring runs merge, B1 then B63 giving B64. A key or click between them keeps them
// apart, so it still falls on the same beat.
void append(std::vector<Event>& events, const Event& event) {
    if (event.kind == Kind::Beats && !events.empty() && events.back().kind == Kind::Beats) {
        events.back().a += event.a;
        return;
    }
    events.push_back(event);
}

float SessionPlatform::Rnd() {
    ++draws_;
    // A queued draw leaves the generator's state alone, so the seed's own sequence resumes
    // afterwards where it stopped.
    if (!queued_.empty()) {
        const float r = queued_.front();
        queued_.pop_front();
        return r;
    }
    // The shift keeps the top 24 of 64 bits, which a float holds exactly. With more bits, rounding
    // could yield 1.
    return static_cast<float>(nextBits(state_) >> 40) * DrawScale;
}

void SessionPlatform::MsgBox(const std::string& text, const std::string& title) {
    messages_.push_back(title + ": " + text);
    // These beats go straight to the board, so play() neither counts them nor calls afterBeat()
    // for them.
    for (std::int32_t i = 0; board_ != nullptr && i < BoxBeats; ++i) {
        board_->Beat();
    }
}

void SessionPlatform::nextSecond() {
    second_ = static_cast<std::uint8_t>((second_ + 1) % 60);
    seconds_ = seconds_ + 1 < 86400 ? seconds_ + 1 : 0;
}

// The jump always goes through the next minute, even to a later second of this one: from 43260
// with second 0, a jump to 30 gives 43260 + 60 + 30 = 43350.
void SessionPlatform::setSecond(std::uint8_t second) {
    // The time of day jumps with it, to the same second of some later minute.
    const float minute = seconds_ - static_cast<float>(second_);
    second_ = static_cast<std::uint8_t>(second % 60);
    seconds_ = minute + 60 + static_cast<float>(second_);
    // Past midnight only the second is kept: 23:59:10 with a jump to 30 gives 86430, which becomes
    // 30.
    if (seconds_ >= 86400) {
        seconds_ = static_cast<float>(second_);
    }
}

void SessionPlatform::queueDraw(std::uint32_t bits24) {
    queued_.push_back(static_cast<float>(bits24 & 0xFFFFFFU) * DrawScale);
}

bool reachable(const Form1& form, const Event& event) {
    switch (event.kind) {
    case Kind::Click:
    case Kind::MouseDown:
    case Kind::MouseUp:
        return validControl(event.a) && reachable(form, static_cast<Control>(event.a));
    case Kind::Choose: {
        if (event.a < 0 || event.a >= static_cast<std::int32_t>(form.Options.size())) {
            return false;
        }
        return reachable(form, SceneRef{Ctl::Options, static_cast<std::uint8_t>(event.a)});
    }
    default:
        return true;
    }
}

void send(Form1& form, SessionPlatform& platform, const Event& event) {
    switch (event.kind) {
    case Kind::Beats:
        // Beats sent this way run to the end without a callback. play() steps them itself so that
        // it can stop in between.
        for (std::int32_t i = 0; i < event.a; ++i) {
            form.Beat();
        }
        return;
    case Kind::KeyDown:
        return form.Form_KeyDown(static_cast<std::int16_t>(event.a), static_cast<std::int16_t>(event.b));
    case Kind::KeyUp:
        return form.Form_KeyUp(static_cast<std::int16_t>(event.a), static_cast<std::int16_t>(event.b));
    case Kind::Click:
    case Kind::MouseDown:
    case Kind::MouseUp:
        if (validControl(event.a)) {
            const design::Handlers& handlers = Controls[static_cast<std::size_t>(event.a)].handlers;
            // A box the handler opens ticks this board behind it, as the window's does.
            platform.setBoardBehindBoxes(&form);
            run(form, event.kind == Kind::Click       ? handlers.click
                      : event.kind == Kind::MouseDown ? handlers.mouseDown
                                                      : handlers.mouseUp);
            // Cleared after the handler, so that a box opened outside a click returns at once and
            // the platform keeps no pointer to a board it does not own.
            platform.setBoardBehindBoxes(nullptr);
        }
        return;
    case Kind::Choose:
        return form.chooseOption(static_cast<std::size_t>(event.a));
    case Kind::NextSecond:
        return platform.nextSecond();
    case Kind::SetSecond:
        return platform.setSecond(static_cast<std::uint8_t>(event.a));
    case Kind::Draw:
        return platform.queueDraw(static_cast<std::uint32_t>(event.a));
    }
}

std::string toText(const Session& session) {
    std::string text = "seed " + std::to_string(session.seed) + "\n";
    std::size_t column = 0;
    for (const Event& event : session.events) {
        const std::string t = token(event);
        // The 1 is the blank before the token: at column 96 a token of 3 characters still fits in
        // 100, and one of 4 starts a new line.
        if (column > 0 && column + 1 + t.size() > 100) {
            text += '\n';
            column = 0;
        } else if (column > 0) {
            text += ' ';
            ++column;
        }
        text += t;
        column += t.size();
    }
    return text + "\n";
}

std::optional<Session> fromText(std::string_view text) {
    Session session;
    bool seeded = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream words(line);
        std::string word;
        if (!seeded) {
            std::uint64_t seed = 0;
            // The first line that is neither empty nor a comment must give the seed; events before
            // it make the text unreadable.
            if (!(words >> word) || word != "seed" || !(words >> seed)) {
                return std::nullopt;
            }
            session.seed = seed;
            seeded = true;
            continue;
        }
        while (words >> word) {
            const auto event = parseToken(word);
            if (!event) {
                // One bad token rejects the whole session, since leaving it out would replay a
                // different game.
                return std::nullopt;
            }
            // Added as read, without merging runs of beats, so that a session written by toText()
            // comes back equal.
            session.events.push_back(*event);
        }
    }
    // A seed without events is a valid, empty session; a text without a seed is none.
    return seeded ? std::optional(session) : std::nullopt;
}

} // namespace session
