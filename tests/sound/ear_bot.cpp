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

// The tone is heard at all above this share of its level, and heard clear within this much of it.
constexpr float ToneFound = 0.4F;
constexpr float ClearWithin = 0.12F;
constexpr float HoldTwips = 120;        // the ball this far off the paddle's centre: move to it
constexpr float ReleaseTwips = 36;      // and this close: stand
constexpr float ContactHeight = 0.025F; // this low and falling, the ball meets the paddle within a few beats
constexpr float NearTwips = 300;
constexpr float WallMargin = 40; // twips: closer than this and its step to a wall is beside it
// A ball that rides a wall moves across one way and back every beat, which the tone's smooth pan
// turns into standing still: this long beside a wall, it rides it.
constexpr float StillTwips = 12;
constexpr int RideBeats = 8;
constexpr int MaxUnheard = 48; // beats of reckoning before any hearing is taken as it is
constexpr float PaddleShift = rules::PaddleStep;

float spanTwips() {
    return sound::tone::PanSpanTwips;
}

} // namespace

Ear::Ear() : window_(BeatFrames), left_(BeatFrames), right_(BeatFrames) {
    for (int n = 0; n < BeatFrames; ++n) {
        window_[static_cast<std::size_t>(n)] =
            0.5F - 0.5F * std::cos(2 * std::numbers::pi_v<float> * static_cast<float>(n) / BeatFrames);
    }
}

// The amplitude of a sine at hz in the windowed channel, by Goertzel's recurrence.
// The amplitudes of a sine at hz in the two windowed channels, by Goertzel's recurrence.
Ear::Reading Ear::amplitudes(float hz) const {
    const float w = 2 * std::numbers::pi_v<float> * hz / sound::SampleRate;
    const float c = 2 * std::cos(w);
    float l1 = 0, l2 = 0, r1 = 0, r2 = 0;
    const float* left = left_.data();
    const float* right = right_.data();
    for (std::size_t n = 0; n < left_.size(); ++n) {
        const float l0 = left[n] + c * l1 - l2;
        l2 = l1;
        l1 = l0;
        const float r0 = right[n] + c * r1 - r2;
        r2 = r1;
        r1 = r0;
    }
    // A Hann window passes a quarter of the samples' sum of a sine's amplitude.
    const auto amplitude = [&](float s1, float s2) {
        return std::sqrt(std::max(0.0F, s1 * s1 + s2 * s2 - c * s1 * s2)) * 4.0F / BeatFrames;
    };
    return {hz, amplitude(l1, l2), amplitude(r1, r2)};
}

Ear::Reading Ear::strongest(float lowHz, float highHz, int steps) const {
    Reading best;
    float bestPower = -1;
    for (int k = 0; k <= steps; ++k) {
        const float hz = lowHz * std::pow(highHz / lowHz, static_cast<float>(k) / static_cast<float>(steps));
        const Reading r = amplitudes(hz);
        const float power = r.left * r.left + r.right * r.right;
        if (power > bestPower) {
            bestPower = power;
            best = r;
        }
    }
    return best;
}

Heard Ear::listen(std::span<const float> interleaved, float expectedHeight, int unheard) {
    for (std::size_t n = 0; n < window_.size(); ++n) {
        left_[n] = interleaved[2 * n] * window_[n];
        right_[n] = interleaved[2 * n + 1] * window_[n];
    }
    const float low = sound::tone::LowHz;
    const float high = low * std::exp2(sound::tone::OctavesUp);
    Reading r;
    if (expectedHeight >= 0) {
        // Close to the expected pitch, where another sound rarely is; the longer the tone went
        // unheard, the wider.
        const float hz = low * std::exp2(sound::tone::OctavesUp * std::clamp(expectedHeight, 0.0F, 1.0F));
        const float width = 1.0F + std::min(0.06F, 0.012F + 0.006F * static_cast<float>(unheard));
        r = strongest(std::max(low, hz / width), std::min(high, hz * width), 6);
    } else {
        r = strongest(low, high, 48);
        r = strongest(std::max(low, r.hz / 1.03F), std::min(high, r.hz * 1.03F), 6);
    }
    const float level = std::hypot(r.left, r.right) / sound::tone::Level;
    if (level < ToneFound) {
        return {};
    }
    const float pan = std::atan2(r.right, r.left) * 4 / std::numbers::pi_v<float> - 1;
    return {.tone = true,
            .pan = pan,
            .height = std::log2(r.hz / low) / sound::tone::OctavesUp,
            .clear = std::abs(level - 1) < ClearWithin};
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

void Player::follow(const Heard& heard) {
    const float besideHeard = heard.pan * spanTwips();
    if (!tracking_) {
        tracking_ = true;
        beside_ = heardBeside_ = besideHeard;
        height_ = heardHeight_ = heard.height;
        drift_ = rise_ = movedSince_ = 0;
        unheard_ = 0;
        return;
    }
    movedSince_ += shift_;
    // Where the ball should be now: its own motion, less the paddle's under it.
    const float besideReckoned = beside_ + drift_ - shift_;
    const float heightReckoned = height_ + rise_;
    // A hearing far from there is another sound's; the allowance grows with every beat followed
    // by reckoning alone, since the reckoning drifts (the ball may have bounced meanwhile).
    const float allowance = NearTwips * (1.0F + static_cast<float>(unheard_));
    const bool farOffAsReckoned = std::abs(heard.pan) > 0.95F &&
                                  std::abs(besideReckoned) > 0.9F * spanTwips() &&
                                  (heard.pan > 0) == (besideReckoned > 0);
    const bool near = std::abs(besideHeard - besideReckoned) < allowance || farOffAsReckoned;
    if ((heard.clear && near) || unheard_ >= MaxUnheard) {
        // The ball's motion since it was last heard, a beat's worth; over a long gap it is not
        // known. A hard-panned tone says only that the ball is far off: its motion across is not heard.
        const auto beats = static_cast<float>(unheard_ + 1);
        const float step = (besideHeard - heardBeside_ + movedSince_) / beats;
        const float riseStep = (heard.height - heardHeight_) / beats;
        const float weight = unheard_ == 0 ? 0.5F : 1.0F;
        if (std::abs(heard.pan) < 0.95F && unheard_ < MaxUnheard) {
            drift_ += weight * (step - drift_);
            // No ball in flight stands still across, unless it rides a wall.
            stillBeats_ = std::abs(step) < StillTwips && nearAWall() ? stillBeats_ + 1 : 0;
        }
        if (unheard_ < MaxUnheard) {
            rise_ += weight * (riseStep - rise_);
        }
        beside_ = heardBeside_ = besideHeard;
        height_ = heardHeight_ = heard.height;
        movedSince_ = 0;
        unheard_ = 0;
        return;
    }
    beside_ = besideReckoned;
    height_ = heightReckoned;
    ++unheard_;
}

// The paddle moves by the arrow held through the last beat, and stops at the walls.
void Player::movePaddle() {
    const float before = paddle_;
    paddle_ += held_ == keys::KeyRight ? PaddleShift : held_ == keys::KeyLeft ? -PaddleShift : 0.0F;
    const float half = geometry_.paddleWidth / 2;
    paddle_ = std::clamp(paddle_, geometry_.fieldLeft + half, geometry_.fieldRight - half);
    shift_ = paddle_ - before;
}

// Whether the ball may reach a wall before it leaves the paddle.
bool Player::nearAWall() const {
    const float ball = paddle_ + beside_;
    const float reach = geometry_.ballWidth / 2 + std::abs(drift_) + WallMargin;
    return ball - reach < geometry_.fieldLeft || ball + reach > geometry_.fieldRight;
}

void Player::act(const Heard& heard, std::vector<Event>& out) {
    movePaddle();
    if (ctrlDown_) {
        // Any release stops the paddle as well: the arrow must be pressed again.
        out.push_back({Kind::KeyUp, keys::KeyCtrl, 0});
        ctrlDown_ = false;
        held_ = 0;
    }
    if (!heard.tone) {
        // No tone: the ball rests on the paddle, which a new life puts back at the centre. Launch it
        // once the tone has surely faded.
        tracking_ = false;
        stillBeats_ = 0;
        paddle_ = (geometry_.fieldLeft + geometry_.fieldRight) / 2;
        hold(0, out);
        if (++silentBeats_ % 24 == 0) {
            out.push_back({Kind::KeyDown, keys::KeyCtrl, keys::CtrlOnly});
            ctrlDown_ = true;
            ++launches_;
        }
        return;
    }
    silentBeats_ = 0;
    follow(heard);

    const bool falling = rise_ < 0;
    std::int16_t arrow = held_;
    if (beside_ > HoldTwips) {
        arrow = keys::KeyRight;
    } else if (beside_ < -HoldTwips) {
        arrow = keys::KeyLeft;
    } else if (std::abs(beside_) < ReleaseTwips || (held_ == keys::KeyRight) != (beside_ > 0)) {
        arrow = 0;
    }
    // Just before the paddle meets the ball, an arrow held sends it off on a fresh course; with no
    // arrow it would only mirror, and a mirrored course can repeat for ever past the last bricks.
    // Beside a wall, though, a fresh course may be too short to leave the wall, and the ball then
    // rides it; there the paddle only mirrors it, which always takes it back into the field. A
    // ball that rides already is freed by the arrow towards it, whose course leads away from the
    // wall, since the paddle stands against that wall beneath it.
    if (style_ == Style::Plays && falling && height_ < ContactHeight) {
        if (!nudging_) {
            nudging_ = true;
            nudgeRight_ = !nudgeRight_;
        }
        if (stillBeats_ >= RideBeats) {
            arrow = beside_ > 0 ? keys::KeyRight : keys::KeyLeft;
        } else if (nearAWall()) {
            arrow = 0;
        } else if (arrow == 0) {
            arrow = nudgeRight_ ? keys::KeyRight : keys::KeyLeft;
        }
    } else if (!falling) {
        nudging_ = false;
    }
    hold(arrow, out);
}

namespace {

// The sizes a player learns of the board once, from its design; the player never reads it again.
Player::Geometry geometryOf(const Form1& design) {
    return {.fieldLeft = design.GScreen.Left,
            .fieldRight = design.GScreen.Left + design.GScreen.Width,
            .paddleWidth = design.plate[0].Width,
            .ballWidth = design.CCL.Width};
}

} // namespace

Game::Game(std::uint64_t seed, Style style)
    : platform_(seed), form_(platform_), mixer_(std::make_unique<sound::Mixer>()), reader_(form_),
      player_(geometryOf(form_), style), out_(2 * BeatFrames) {
    platform_.setBoardBehindBoxes(&form_);
    form_.Form_Load();
    mixer_->setBallToneOn(true);
    const auto start = static_cast<std::int32_t>(session::control(Ctl::Cmd_Start));
    send({{Kind::Choose, 0}, {Kind::MouseDown, start}, {Kind::MouseUp, start}, {Kind::Click, start}});
    result_.otherInputs = 0; // the start is the test's, not the player's
    // The difficulty panel's own sounds are not the player's concern: it starts listening here.
    reader_.reset(form_);
    lives_ = form_.Lives;
}

void Game::send(const std::vector<Event>& events) {
    for (const Event& event : events) {
        const bool key = event.kind == Kind::KeyDown || event.kind == Kind::KeyUp;
        const bool arrowOrCtrl =
            event.a == keys::KeyLeft || event.a == keys::KeyRight || event.a == keys::KeyCtrl;
        result_.otherInputs += key && arrowOrCtrl ? 0 : 1;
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
    heard_ = ear_.listen(out_, player_.expectedHeight(), player_.unheard());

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
