#include "ear_bot.h"

#include "board/rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace earbot {
namespace {

using session::Event;
using session::Kind;

// The tone's level at full, and the share of it below which the ear hears no tone.
constexpr float ToneFound = 0.4F;
constexpr float HoldPan = 0.05F;        // the ball this far off centre: move to it
constexpr float ReleasePan = 0.015F;    // and this close: stand
constexpr float ContactHeight = 0.025F; // this low and falling, the ball meets the paddle within a few beats

} // namespace

Ear::Ear() : window_(BeatFrames), left_(BeatFrames), right_(BeatFrames) {
    for (int n = 0; n < BeatFrames; ++n) {
        window_[static_cast<std::size_t>(n)] =
            0.5F - 0.5F * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(n) / BeatFrames);
    }
}

// The amplitude of a sine at hz in the windowed channel, by Goertzel's recurrence.
float Ear::amplitude(const std::vector<float>& channel, float hz) const {
    const float w = 2 * std::numbers::pi_v<float> * hz / sound::SampleRate;
    const float c = 2 * std::cos(w);
    float s1 = 0, s2 = 0;
    for (float x : channel) {
        const float s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const float power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // A Hann window passes a quarter of the samples' sum of a sine's amplitude.
    return std::sqrt(std::max(0.0F, power)) * 4.0F / BeatFrames;
}

Ear::Reading Ear::strongest(float lowHz, float highHz, int steps) const {
    Reading best;
    float bestPower = -1;
    for (int k = 0; k <= steps; ++k) {
        const float hz = lowHz * std::pow(highHz / lowHz, static_cast<float>(k) / static_cast<float>(steps));
        const float l = amplitude(left_, hz);
        const float r = amplitude(right_, hz);
        if (l * l + r * r > bestPower) {
            bestPower = l * l + r * r;
            best = {hz, l, r};
        }
    }
    return best;
}

Heard Ear::listen(std::span<const float> interleaved) {
    for (std::size_t n = 0; n < window_.size(); ++n) {
        left_[n] = interleaved[2 * n] * window_[n];
        right_[n] = interleaved[2 * n + 1] * window_[n];
    }
    const float low = sound::tone::LowHz;
    const float high = low * std::exp2(sound::tone::OctavesUp);
    // Near the pitch heard last, in steps of a twelfth of a tone; else across the whole range.
    Reading r = hz_ > 0 ? strongest(std::max(low, hz_ / 1.06F), std::min(high, hz_ * 1.06F), 12)
                        : strongest(low, high, 48);
    if (hz_ == 0 && r.hz > 0) {
        r = strongest(std::max(low, r.hz / 1.03F), std::min(high, r.hz * 1.03F), 6);
    }
    if (std::hypot(r.left, r.right) < ToneFound * sound::tone::Level) {
        hz_ = 0;
        return {};
    }
    hz_ = r.hz;
    const float pan = std::atan2(r.right, r.left) * 4 / std::numbers::pi_v<float> - 1;
    return {.tone = true, .pan = pan, .height = std::log2(r.hz / low) / sound::tone::OctavesUp};
}

void Player::hold(std::int16_t arrow, std::vector<Event>& out) {
    if (arrow == held_) {
        return;
    }
    if (arrow == 0) {
        out.push_back({Kind::KeyUp, held_, 0});
    } else {
        out.push_back({Kind::KeyDown, arrow, 0});
    }
    held_ = arrow;
}

void Player::act(const Heard& heard, std::vector<Event>& out) {
    if (ctrlDown_) {
        // Any release stops the paddle as well: the arrow must be pressed again.
        out.push_back({Kind::KeyUp, keys::KeyCtrl, 0});
        ctrlDown_ = false;
        held_ = 0;
    }
    if (!heard.tone) {
        // No tone: the ball rests on the paddle. Launch it once the tone has surely faded.
        hold(0, out);
        if (++silentBeats_ % 24 == 0) {
            out.push_back({Kind::KeyDown, keys::KeyCtrl, keys::CtrlOnly});
            ctrlDown_ = true;
            ++launches_;
        }
        return;
    }
    silentBeats_ = 0;

    const bool falling = heard.height < lastHeight_;
    lastHeight_ = heard.height;
    std::int16_t arrow = held_;
    if (heard.pan > HoldPan) {
        arrow = keys::KeyRight;
    } else if (heard.pan < -HoldPan) {
        arrow = keys::KeyLeft;
    } else if (std::abs(heard.pan) < ReleasePan || (held_ == keys::KeyRight) != (heard.pan > 0)) {
        arrow = 0;
    }
    // Just before the paddle meets the ball, an arrow held sends it off on a fresh course; with no
    // arrow it would only mirror, and a mirrored course can repeat for ever past the last bricks.
    if (falling && heard.height < ContactHeight) {
        if (!nudging_) {
            nudging_ = true;
            nudgeRight_ = !nudgeRight_;
        }
        if (arrow == 0) {
            arrow = nudgeRight_ ? keys::KeyRight : keys::KeyLeft;
        }
    } else if (!falling) {
        nudging_ = false;
    }
    hold(arrow, out);
}

Game::Game(std::uint64_t seed)
    : platform_(seed), form_(platform_), mixer_(std::make_unique<sound::Mixer>()), reader_(form_),
      out_(2 * BeatFrames) {
    platform_.setBoardBehindBoxes(&form_);
    form_.Form_Load();
    mixer_->setBallToneOn(true);
    const auto start = static_cast<std::int32_t>(session::control(Ctl::Cmd_Start));
    send({{Kind::Choose, 0}, {Kind::MouseDown, start}, {Kind::MouseUp, start}, {Kind::Click, start}});
    // The difficulty panel's own sounds are not the player's concern: it starts listening here.
    reader_.reset(form_);
    lives_ = form_.Lives;
}

void Game::send(const std::vector<Event>& events) {
    for (const Event& event : events) {
        session::send(form_, platform_, event);
    }
}

void Game::beat() {
    keys_.clear();
    if (listening_) {
        player_.act(heard_, keys_);
    }
    send(keys_);
    const events::EventList pressed = reader_.read(form_);
    form_.Beat();
    if (++result_.beats % 64 == 0) {
        platform_.nextSecond();
    }
    const events::EventList beaten = reader_.read(form_);
    mixer_->hear(pressed, form_);
    mixer_->hear(beaten, form_);
    mixer_->render(out_.data(), BeatFrames);
    heard_ = ear_.listen(out_);

    result_.launches = player_.launches();
    result_.livesLost += form_.Lives < lives_ ? lives_ - form_.Lives : 0;
    lives_ = form_.Lives;
    const Shape& field = form_.GScreen;
    const bool beyond =
        form_.Ball_X < field.Left || form_.Ball_X > field.Left + field.Width - form_.CCL.Width;
    beyondWall_ = beyond ? beyondWall_ + 1 : 0;
    result_.wallRides += beyondWall_ == 3 ? 1 : 0;
    result_.gameOvers += form_.G_over_fm.Visible ? 1 : 0;
    result_.cleared = form_.Complete_fm.Visible;
}

Result playLevelOne(std::uint64_t seed, std::uint64_t budgetBeats) {
    Game game(seed);
    while (!game.over() && game.result().beats < budgetBeats) {
        game.beat();
    }
    return game.result();
}

} // namespace earbot
