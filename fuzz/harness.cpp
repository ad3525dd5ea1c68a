/*
 * Plays decoded input on a new form and gathers the result in one Outcome. Each reachable event
 * goes to session::play, whose callback counts beats and checks the state; a fuller check runs
 * before the first event and after each event that does not end the program. When observing, Watch
 * compares the form with its last look during those checks. A broken invariant, the program's end
 * or the beat limit stops the run early, with the Outcome as it then stands.
 */
#include "harness.h"

#include "board/powers.h"
#include "board/rules.h"
#include "bot/invariants.h"
#include "fuzz_input.h"

#include <algorithm>

namespace fuzz {

namespace {

using session::Kind;

std::size_t count(const auto& objects) {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o.Visible; }));
}

struct Watch {
    Outcome& out;
    const Form1& form;
    std::size_t standing = count(form.Obj);
    bool overShown = false;
    bool difficultyHidden = false;

    void look() {
        const std::size_t now = count(form.Obj);
        // A broken brick shows as a drop since the last look, say from 40 visible to 39; a
        // refilled board only raises the count to compare with.
        out.brokeBrick = out.brokeBrick || now < standing;
        standing = now;
        out.started = out.started || !form.Difficult_fm.Visible;
        if (form.Difficult_fm.Visible && difficultyHidden) {
            out.newGame = true;
        }
        difficultyHidden = difficultyHidden || !form.Difficult_fm.Visible;
        out.launched = out.launched || (form.Ball_Step[0] != 0 && form.CCL.Visible);
        out.paused = out.paused || form.Label7.Visible;
        // overShown still holds the last look's value here, so it must be updated after this line.
        out.continued = out.continued || (overShown && !form.G_over_fm.Visible);
        overShown = form.G_over_fm.Visible;
        out.gameOver = out.gameOver || overShown;
        out.completed = out.completed || form.Complete_fm.Visible;
        out.highestLevel = std::max(out.highestLevel, form.Level_No);
        for (std::size_t k = 0; k < 4; ++k) {
            out.powerOn = out.powerOn || form.Power_On[k] == 255;
        }
    }
};

} // namespace

Outcome run(std::span<const std::uint8_t> bytes, bool observe) {
    const session::Session input = decode(bytes);
    Outcome out;
    out.played.seed = input.seed;
    session::SessionPlatform platform(input.seed);
    Form1 form(platform);
    form.Form_Load();
    Watch watch{out, form};

    // The state's invariants after every beat; the places too after every event, since a place that
    // stops being finite stays so.
    const auto check = [&](bool places) {
        if (observe) {
            watch.look();
        }
        out.broken = places ? invariants::broken(form) : invariants::brokenState(form);
        out.brokenAt = out.played.events.size();
        return out.broken.empty();
    };
    if (!check(true)) {
        return out;
    }
    for (const session::Event& event : input.events) {
        // What is not on screen cannot be clicked: the event is not sent.
        if (!session::reachable(form, event)) {
            continue;
        }
        // Logged before it is played, so that the event which breaks an invariant is in the
        // reported session.
        session::append(out.played.events, event);
        // Taken before the event, which may change all of this; two bombs shown now and none
        // afterwards count as a detonation.
        const bool bombs = event.kind == Kind::KeyDown && event.a == keys::KeyF5 &&
                           form.Magics[powers::TnT].Enabled && count(form.TNT_Img) == 2;
        const bool going = session::play(form, platform, event, [&] {
            ++out.beats;
            // The check comes first, so the beat that reaches the limit is checked too.
            return check(false) && out.beats < MaxBeats;
        });
        out.detonated = out.detonated || (bombs && count(form.TNT_Img) == 0);
        if (platform.ended()) {
            out.ended = true;
            return out;
        }
        if (!check(true) || !going) {
            return out;
        }
    }
    return out;
}

} // namespace fuzz
