#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr int MaxRepeatsPerBeat = 3;           // more of one sound in one beat only thickens it
constexpr float RepeatSpacingSeconds = 0.018F; // repeats in a beat follow each other, never in phase
constexpr float HushSeconds = 0.005F;          // sounds stop on a fade this short, never on a click
constexpr float ToneGlideSeconds = 0.012F;     // the tone's pitch and pan follow the ball this smoothly
constexpr float ToneFadeSeconds = 0.03F;       // the tone comes and goes on a fade
constexpr float LimiterThreshold = 0.7F;       // about -3 dBFS: the mix is turned down above it
constexpr float LimiterAttackSeconds = 0.0005F;
constexpr float LimiterReleaseSeconds = 0.15F;
constexpr float SoftKnee = 0.8F; // above this the last overshoot is bent smoothly below 1
// The clips keep their balance among themselves; this brings them to a moderate level beside
// other programs, +3.5 dB, with the limiter catching the rare pile-up. While the ball tone sounds
// they stay 3.5 dB lower, so that the tone, which a player steers by, is never lost under them.
constexpr float SoundsGain = 1.5F;
constexpr float SoundsGainBesideTone = 1.0F;

// A broken brick rings higher the higher it stood, on the steps of D major's pentatonic scale from
// the clip's A5 up, so rows are told apart, any two sound well together, and all ring above the
// ball tone's two octaves.
constexpr std::array<float, 6> BrickSteps{0, 2, 5, 7, 9, 12}; // semitones from the clip's pitch
// The lowest a brick stands in any layout, as a share of the field's height from its bottom.
constexpr float LowestBrickHeight = 0.2F;

float coefficient(float seconds) {
    return 1.0F - std::exp(-1.0F / (seconds * static_cast<float>(SampleRate)));
}

struct PanGains {
    float left, right;
};

// Constant power, so that a sound keeps its loudness as it moves across.
PanGains gainsOf(float pan) {
    const float angle = (std::clamp(pan, -1.0F, 1.0F) + 1.0F) * std::numbers::pi_v<float> / 4.0F;
    return {std::cos(angle), std::sin(angle)};
}

float softClip(float x) {
    const float magnitude = std::abs(x);
    if (magnitude <= SoftKnee) {
        return x;
    }
    const float bent = SoftKnee + (1.0F - SoftKnee) * std::tanh((magnitude - SoftKnee) / (1.0F - SoftKnee));
    return std::copysign(std::min(bent, 0.999F), x);
}

} // namespace

float panOf(const Form1& board, float x) {
    const Shape& field = board.GScreen;
    return std::clamp((x - field.Left) / field.Width * 2.0F - 1.0F, -1.0F, 1.0F);
}

ToneTarget toneFor(const Form1& board) {
    const bool inFlight =
        board.CCL.Visible && board.Timer1.Enabled && (board.Ball_Step[0] != 0 || board.Ball_Step[1] != 0);
    if (!inFlight) {
        return {};
    }
    const PictureBox& bottom = board.plate[0];
    const PictureBox& top = board.plate[1];
    const float ballCentre = board.CCL.Left + board.CCL.Width / 2;
    const float paddleCentre = bottom.Left + bottom.Width / 2;
    const float pan = std::clamp((ballCentre - paddleCentre) / tone::PanSpanTwips, -1.0F, 1.0F);
    // From the ball lying on the bottom paddle to the ball touching the top one.
    const float lowest = bottom.Top - board.CCL.Height;
    const float highest = top.Top + top.Height;
    const float height = std::clamp((lowest - board.CCL.Top) / (lowest - highest), 0.0F, 1.0F);
    return {.sounding = true, .pan = pan, .hz = tone::LowHz * std::exp2(tone::OctavesUp * height)};
}

Mixer::Mixer() = default;

void Mixer::post(const Message& message) {
    // A full ring drops the message: the beat never waits for the audio thread.
    (void)queue_.push(message);
}

void Mixer::steer(const ToneTarget& target) {
    const bool same =
        target.sounding == lastSteer_.sounding && target.pan == lastSteer_.pan && target.hz == lastSteer_.hz;
    if (same) {
        return;
    }
    lastSteer_ = target;
    post({.type = Message::Type::Steer, .tone = target});
}

void Mixer::hear(const events::EventList& events, const Form1& board) {
    if (soundOn_) {
        std::array<int, CueCount> repeats{};
        for (const events::Event& event : events) {
            const std::size_t cue = cueOf(event.kind);
            const int repeat = repeats[cue]++;
            if (repeat >= MaxRepeatsPerBeat) {
                continue;
            }
            float rate = 1;
            if (event.kind == events::Kind::BrickBroken) {
                const Shape& field = board.GScreen;
                const float height = 1.0F - (event.y - field.Top) / field.Height;
                const auto step = static_cast<std::size_t>(
                    std::clamp((height - LowestBrickHeight) / (1.0F - LowestBrickHeight) *
                                   static_cast<float>(BrickSteps.size()),
                               0.0F, static_cast<float>(BrickSteps.size() - 1)));
                rate = std::exp2(BrickSteps[step] / 12.0F);
            }
            post({.type = Message::Type::Play,
                  .cue = static_cast<std::uint8_t>(cue),
                  .rate = rate,
                  .pan = panOf(board, event.x),
                  .gain = (ballToneOn_ ? SoundsGainBesideTone : SoundsGain) /
                          (1.0F + 0.4F * static_cast<float>(repeat)),
                  .delay = static_cast<std::int32_t>(static_cast<float>(repeat) * RepeatSpacingSeconds *
                                                     static_cast<float>(SampleRate))});
        }
    }
    steer(soundOn_ && ballToneOn_ ? toneFor(board) : ToneTarget{});
}

void Mixer::setSoundOn(bool on) {
    if (soundOn_ && !on) {
        post({.type = Message::Type::Hush});
        steer({});
    }
    soundOn_ = on;
}

void Mixer::setBallToneOn(bool on) {
    if (!on) {
        steer({});
    }
    ballToneOn_ = on;
}

bool Mixer::idle() const noexcept {
    return queue_.pushed() == quietAfter_.load(std::memory_order_acquire) && !lastSteer_.sounding;
}

void Mixer::start(const Message& message) noexcept {
    Voice* voice = &voices_[0];
    for (Voice& candidate : voices_) {
        if (candidate.length == 0) {
            voice = &candidate;
            break;
        }
        if (candidate.started < voice->started) {
            voice = &candidate;
        }
    }
    const Clip clip = bank_.clip(static_cast<events::Kind>(message.cue));
    const PanGains gains = gainsOf(message.pan);
    // The clip's scale goes into the gains: the voice reads its samples as they are kept.
    const float gain = message.gain * clip.scale;
    *voice = Voice{.samples = clip.samples.data(),
                   .length = clip.size(),
                   .rate = message.rate,
                   .gainLeft = gains.left * gain,
                   .gainRight = gains.right * gain,
                   .delay = message.delay,
                   .started = ++starts_};
}

void Mixer::mixVoice(Voice& voice, float* out, int frames) noexcept {
    const float fadeStep = voice.fading ? 1.0F / (HushSeconds * static_cast<float>(SampleRate)) : 0.0F;
    for (int i = 0; i < frames; ++i) {
        if (voice.delay > 0) {
            if (voice.fading) {
                voice.length = 0;
                return;
            }
            --voice.delay;
            continue;
        }
        const auto index = static_cast<std::size_t>(voice.position);
        if (index >= voice.length || voice.fade <= 0) {
            voice.length = 0;
            return;
        }
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        const auto here = static_cast<float>(voice.samples[index]);
        const float next = index + 1 < voice.length ? static_cast<float>(voice.samples[index + 1]) : 0.0F;
        const float sample = (here + (next - here) * fraction) * voice.fade;
        out[2 * i] += sample * voice.gainLeft;
        out[2 * i + 1] += sample * voice.gainRight;
        voice.position += voice.rate;
        voice.fade -= fadeStep;
    }
}

void Mixer::mixTone(float* out, int frames) noexcept {
    if (!toneTarget_.sounding && toneGain_ == 0) {
        return;
    }
    const PanGains targetGains = gainsOf(toneTarget_.pan);
    if (toneGain_ == 0) {
        // A tone that starts takes its place at once; only a sounding one glides.
        toneHz_ = toneTarget_.hz;
        toneLeft_ = targetGains.left;
        toneRight_ = targetGains.right;
    }
    const float glide = coefficient(ToneGlideSeconds);
    const float fade = coefficient(ToneFadeSeconds);
    const float targetHz = toneTarget_.sounding ? toneTarget_.hz : toneHz_;
    // The channels' gains glide rather than the pan, which would cost a cosine and a sine a sample;
    // over the small steps a ball makes between beats the power stays as good as constant.
    const float targetLeft = toneTarget_.sounding ? targetGains.left : toneLeft_;
    const float targetRight = toneTarget_.sounding ? targetGains.right : toneRight_;
    const float targetGain = toneTarget_.sounding ? tone::Level : 0.0F;
    const float hushStep = tone::Level / (HushSeconds * static_cast<float>(SampleRate));
    constexpr double TwoPi = 2 * std::numbers::pi;
    for (int i = 0; i < frames; ++i) {
        toneHz_ += (targetHz - toneHz_) * glide;
        toneLeft_ += (targetLeft - toneLeft_) * glide;
        toneRight_ += (targetRight - toneRight_) * glide;
        toneGain_ =
            toneHushed_ ? std::max(0.0F, toneGain_ - hushStep) : toneGain_ + (targetGain - toneGain_) * fade;
        const auto phase = static_cast<float>(TwoPi * tonePhase_);
        // A soft, flute-like tone: the fundamental with a little of the octave and the twelfth,
        // the overtones by the double- and triple-angle formulas, to spare two sines a sample.
        const float s = std::sin(phase);
        const float c = std::cos(phase);
        const float sample = toneGain_ * (s + 0.12F * (2 * s * c) + 0.03F * (s * (3 - 4 * s * s)));
        out[2 * i] += sample * toneLeft_;
        out[2 * i + 1] += sample * toneRight_;
        tonePhase_ += toneHz_ / SampleRate;
        tonePhase_ -= std::floor(tonePhase_);
    }
    if (!toneTarget_.sounding && toneGain_ < 1e-4F) {
        toneGain_ = 0;
    }
}

void Mixer::limit(float* out, int frames) noexcept {
    const float attack = coefficient(LimiterAttackSeconds);
    const float release = coefficient(LimiterReleaseSeconds);
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::abs(out[2 * i]), std::abs(out[2 * i + 1]));
        limiterEnvelope_ += (peak - limiterEnvelope_) * (peak > limiterEnvelope_ ? attack : release);
        const float gain = limiterEnvelope_ > LimiterThreshold ? LimiterThreshold / limiterEnvelope_ : 1.0F;
        out[2 * i] = softClip(out[2 * i] * gain);
        out[2 * i + 1] = softClip(out[2 * i + 1] * gain);
    }
}

void Mixer::render(float* interleavedStereo, int frames) noexcept {
    std::fill(interleavedStereo, interleavedStereo + 2 * static_cast<std::ptrdiff_t>(frames), 0.0F);
    while (const std::optional<Message> message = queue_.pop()) {
        ++consumed_;
        switch (message->type) {
        case Message::Type::Play:
            start(*message);
            break;
        case Message::Type::Steer:
            toneTarget_ = message->tone;
            toneHushed_ = toneHushed_ && !toneTarget_.sounding;
            break;
        case Message::Type::Hush:
            for (Voice& voice : voices_) {
                voice.fading = true;
            }
            toneHushed_ = true;
            break;
        }
    }
    bool sounding = false;
    for (Voice& voice : voices_) {
        if (voice.length != 0) {
            mixVoice(voice, interleavedStereo, frames);
            sounding = sounding || voice.length != 0;
        }
    }
    mixTone(interleavedStereo, frames);
    limit(interleavedStereo, frames);
    if (!sounding && toneGain_ == 0 && !toneTarget_.sounding) {
        quietAfter_.store(consumed_, std::memory_order_release);
    }
}

} // namespace sound
