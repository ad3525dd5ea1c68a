// The sounds as a score: each kind of event is a few notes and noise bursts on one family of
// timbres, in D major, so that any two sounding together stay consonant.

#include "sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound {
namespace {

using events::Kind;

enum class Timbre : std::uint8_t { Sine, Mallet, Glass, Bell };

struct Partial {
    float ratio = 1;
    float level = 0;
    float decayScale = 1; // upper partials die sooner, as they do in struck things
};

constexpr std::array<std::array<Partial, 4>, 4> Timbres{{
    {{{1, 1, 1}}},                                                                // Sine
    {{{1, 1, 1}, {2, 0.22F, 0.5F}, {3, 0.05F, 0.3F}}},                            // Mallet: warm, woody
    {{{1, 1, 1}, {2, 0.28F, 0.6F}, {3, 0.09F, 0.4F}, {5.02F, 0.025F, 0.25F}}},    // Glass
    {{{1, 1, 1}, {2, 0.35F, 0.7F}, {2.76F, 0.18F, 0.45F}, {5.4F, 0.04F, 0.25F}}}, // Bell: a soft bar
}};

// One note: a pitch (MIDI number, fractional allowed), a glide over its length, and a struck envelope.
struct Tone {
    float at = 0;     // seconds from the clip's start
    float midi = 0;   // 0: no note
    float length = 0; // seconds, the release included
    float level = 0;
    float glide = 0;       // semitones over the length
    float attack = 0.004F; // seconds of raised-cosine rise: long enough never to click
    float decay = 0.1F;    // seconds for the fundamental to fall by 1/e
    Timbre timbre = Timbre::Mallet;
    float vibrato = 0; // semitones of a 5.5 Hz vibrato, for held notes
};

// A burst of low-passed noise, for air and impact.
struct Noise {
    float at = 0;
    float length = 0; // 0: none
    float level = 0;
    float cutoffHz = 1000;
    float cutoffEndHz = 1000;
    float attack = 0.002F;
    float decay = 0.05F;
};

struct Recipe {
    Kind kind;
    ClipLimits limits;
    std::array<Tone, 6> tones{};
    std::array<Noise, 2> noises{};
};

constexpr float ReleaseSeconds = 0.012F; // every sound ends on a fade, so no sound ends on a click

// The levels are balanced by ear against each other: the frequent bounces sit lowest, the rare
// moments that end or start a game stand out most.
constexpr std::array<Recipe, CueCount> Score{{
    {Kind::Launch,
     {0.26F, -13},
     {{{.midi = 74, .length = 0.2F, .level = 1, .glide = 7, .attack = 0.008F, .decay = 0.09F}}},
     {{{.length = 0.18F,
        .level = 0.12F,
        .cutoffHz = 900,
        .cutoffEndHz = 3500,
        .attack = 0.03F,
        .decay = 0.05F}}}},
    {Kind::PaddleBounce,
     {0.15F, -14},
     {{{.midi = 69, .length = 0.14F, .level = 1, .glide = -0.5F, .attack = 0.003F, .decay = 0.045F},
       {.midi = 57,
        .length = 0.12F,
        .level = 0.45F,
        .attack = 0.003F,
        .decay = 0.035F,
        .timbre = Timbre::Sine}}}},
    {Kind::WallBounce,
     {0.1F, -19},
     {{{.midi = 78, .length = 0.09F, .level = 1, .attack = 0.0025F, .decay = 0.03F},
       {.midi = 90,
        .length = 0.05F,
        .level = 0.12F,
        .attack = 0.0025F,
        .decay = 0.012F,
        .timbre = Timbre::Sine}}}},
    {Kind::EdgeBounce,
     {0.18F, -16},
     {{{.midi = 62, .length = 0.17F, .level = 1, .attack = 0.003F, .decay = 0.06F, .timbre = Timbre::Bell}}}},
    {Kind::BrickBroken,
     {0.3F, -13},
     {{{.midi = 81, .length = 0.28F, .level = 1, .attack = 0.0025F, .decay = 0.1F, .timbre = Timbre::Glass},
       {.midi = 88,
        .length = 0.2F,
        .level = 0.35F,
        .attack = 0.0025F,
        .decay = 0.06F,
        .timbre = Timbre::Sine}}},
     {{{.length = 0.04F,
        .level = 0.22F,
        .cutoffHz = 3200,
        .cutoffEndHz = 1200,
        .attack = 0.0025F,
        .decay = 0.012F}}}},
    {Kind::PrizeShown,
     {0.4F, -18},
     {{{.at = 0,
        .midi = 83,
        .length = 0.2F,
        .level = 0.8F,
        .attack = 0.003F,
        .decay = 0.07F,
        .timbre = Timbre::Glass},
       {.at = 0.06F,
        .midi = 86,
        .length = 0.2F,
        .level = 0.8F,
        .attack = 0.003F,
        .decay = 0.07F,
        .timbre = Timbre::Glass},
       {.at = 0.12F,
        .midi = 90,
        .length = 0.25F,
        .level = 0.8F,
        .attack = 0.003F,
        .decay = 0.09F,
        .timbre = Timbre::Glass}}}},
    {Kind::PrizeCaught,
     {0.55F, -12},
     {{{.at = 0, .midi = 74, .length = 0.25F, .level = 1, .attack = 0.003F, .decay = 0.09F},
       {.at = 0.07F, .midi = 78, .length = 0.25F, .level = 1, .attack = 0.003F, .decay = 0.09F},
       {.at = 0.14F, .midi = 81, .length = 0.25F, .level = 1, .attack = 0.003F, .decay = 0.09F},
       {.at = 0.21F,
        .midi = 86,
        .length = 0.32F,
        .level = 0.9F,
        .attack = 0.003F,
        .decay = 0.13F,
        .timbre = Timbre::Glass}}}},
    // Above the ball tone's two octaves, like every sound that comes while the ball flies and
    // lasts, so that the tone is never lost under it.
    {Kind::PrizeLost,
     {0.5F, -18},
     {{{.at = 0,
        .midi = 88,
        .length = 0.18F,
        .level = 1,
        .attack = 0.005F,
        .decay = 0.07F,
        .timbre = Timbre::Glass},
       {.at = 0.13F,
        .midi = 83,
        .length = 0.34F,
        .level = 1,
        .glide = -0.5F,
        .attack = 0.005F,
        .decay = 0.12F,
        .timbre = Timbre::Glass}}}},
    {Kind::PowerOn,
     {0.6F, -13},
     {{{.at = 0,
        .midi = 62,
        .length = 0.32F,
        .level = 0.8F,
        .glide = 12,
        .attack = 0.02F,
        .decay = 0.25F,
        .timbre = Timbre::Sine},
       {.at = 0.24F,
        .midi = 69,
        .length = 0.34F,
        .level = 0.6F,
        .attack = 0.01F,
        .decay = 0.16F,
        .timbre = Timbre::Glass,
        .vibrato = 0.15F},
       {.at = 0.24F,
        .midi = 74,
        .length = 0.34F,
        .level = 0.6F,
        .attack = 0.01F,
        .decay = 0.16F,
        .timbre = Timbre::Glass,
        .vibrato = 0.15F}}}},
    {Kind::PowerOut,
     {0.5F, -15},
     {{{.at = 0,
        .midi = 81,
        .length = 0.36F,
        .level = 0.8F,
        .glide = -12,
        .attack = 0.015F,
        .decay = 0.2F,
        .timbre = Timbre::Sine},
       {.at = 0.28F, .midi = 62, .length = 0.22F, .level = 0.6F, .attack = 0.006F, .decay = 0.08F}}}},
    {Kind::Bomb,
     {0.95F, -7},
     // The boom falls from 73 Hz; the body above it and the crack at its start are what small
     // speakers, which cannot play the boom, still give.
     {{{.midi = 38,
        .length = 0.8F,
        .level = 0.5F,
        .glide = -10,
        .attack = 0.004F,
        .decay = 0.28F,
        .timbre = Timbre::Sine},
       {.midi = 45, .length = 0.5F, .level = 0.9F, .glide = -5, .attack = 0.004F, .decay = 0.16F},
       {.midi = 57, .length = 0.25F, .level = 0.5F, .glide = -7, .attack = 0.004F, .decay = 0.07F}}},
     {{{.length = 0.9F,
        .level = 1.4F,
        .cutoffHz = 2000,
        .cutoffEndHz = 200,
        .attack = 0.003F,
        .decay = 0.25F},
       {.length = 0.15F,
        .level = 0.6F,
        .cutoffHz = 3000,
        .cutoffEndHz = 900,
        .attack = 0.002F,
        .decay = 0.045F}}}},
    {Kind::LifeLost,
     {0.95F, -12},
     {{{.at = 0, .midi = 69, .length = 0.22F, .level = 1, .attack = 0.005F, .decay = 0.09F},
       {.at = 0.16F, .midi = 66, .length = 0.22F, .level = 1, .attack = 0.005F, .decay = 0.09F},
       {.at = 0.32F,
        .midi = 62,
        .length = 0.6F,
        .level = 1,
        .glide = -0.6F,
        .attack = 0.005F,
        .decay = 0.22F}}}},
    {Kind::GameOver,
     {1.8F, -12},
     {{{.at = 0, .midi = 69, .length = 0.35F, .level = 1, .attack = 0.008F, .decay = 0.14F},
       {.at = 0.26F, .midi = 65, .length = 0.35F, .level = 1, .attack = 0.008F, .decay = 0.14F},
       {.at = 0.52F, .midi = 62, .length = 0.35F, .level = 1, .attack = 0.008F, .decay = 0.14F},
       {.at = 0.78F,
        .midi = 57,
        .length = 1.0F,
        .level = 1,
        .attack = 0.01F,
        .decay = 0.35F,
        .vibrato = 0.1F},
       {.at = 0.78F,
        .midi = 50,
        .length = 1.0F,
        .level = 0.5F,
        .attack = 0.02F,
        .decay = 0.35F,
        .timbre = Timbre::Sine}}}},
    {Kind::LevelComplete,
     {1.4F, -11},
     {{{.at = 0, .midi = 74, .length = 0.2F, .level = 1, .attack = 0.003F, .decay = 0.08F},
       {.at = 0.11F, .midi = 78, .length = 0.2F, .level = 1, .attack = 0.003F, .decay = 0.08F},
       {.at = 0.22F, .midi = 81, .length = 0.2F, .level = 1, .attack = 0.003F, .decay = 0.08F},
       {.at = 0.36F,
        .midi = 86,
        .length = 1.0F,
        .level = 0.8F,
        .attack = 0.004F,
        .decay = 0.3F,
        .timbre = Timbre::Glass},
       {.at = 0.36F,
        .midi = 81,
        .length = 1.0F,
        .level = 0.6F,
        .attack = 0.004F,
        .decay = 0.3F,
        .timbre = Timbre::Glass},
       {.at = 0.36F,
        .midi = 78,
        .length = 1.0F,
        .level = 0.6F,
        .attack = 0.004F,
        .decay = 0.3F,
        .timbre = Timbre::Glass}}}},
    {Kind::NewLevel,
     {0.45F, -15},
     {{{.at = 0, .midi = 69, .length = 0.18F, .level = 1, .attack = 0.004F, .decay = 0.07F},
       {.at = 0.12F, .midi = 74, .length = 0.3F, .level = 1, .attack = 0.004F, .decay = 0.11F}}}},
    {Kind::Paused,
     {0.32F, -17},
     {{{.at = 0,
        .midi = 76,
        .length = 0.14F,
        .level = 1,
        .attack = 0.005F,
        .decay = 0.06F,
        .timbre = Timbre::Sine},
       {.at = 0.09F,
        .midi = 69,
        .length = 0.22F,
        .level = 1,
        .attack = 0.005F,
        .decay = 0.08F,
        .timbre = Timbre::Sine}}}},
    {Kind::Resumed,
     {0.32F, -17},
     {{{.at = 0,
        .midi = 69,
        .length = 0.14F,
        .level = 1,
        .attack = 0.005F,
        .decay = 0.06F,
        .timbre = Timbre::Sine},
       {.at = 0.09F,
        .midi = 76,
        .length = 0.22F,
        .level = 1,
        .attack = 0.005F,
        .decay = 0.08F,
        .timbre = Timbre::Sine}}}},
    {Kind::EndOfGame,
     {2.1F, -11},
     {{{.at = 0, .midi = 67, .length = 0.5F, .level = 0.8F, .attack = 0.01F, .decay = 0.2F},
       {.at = 0, .midi = 71, .length = 0.5F, .level = 0.7F, .attack = 0.01F, .decay = 0.2F},
       {.at = 0, .midi = 74, .length = 0.5F, .level = 0.7F, .attack = 0.01F, .decay = 0.2F},
       {.at = 0.45F,
        .midi = 62,
        .length = 1.6F,
        .level = 0.8F,
        .attack = 0.012F,
        .decay = 0.5F,
        .vibrato = 0.08F},
       {.at = 0.45F,
        .midi = 69,
        .length = 1.6F,
        .level = 0.6F,
        .attack = 0.012F,
        .decay = 0.5F,
        .timbre = Timbre::Glass},
       {.at = 0.45F,
        .midi = 78,
        .length = 1.6F,
        .level = 0.5F,
        .attack = 0.012F,
        .decay = 0.5F,
        .timbre = Timbre::Glass}}}},
}};

constexpr bool inKindOrder() {
    for (std::size_t k = 0; k < Score.size(); ++k) {
        if (cueOf(Score[k].kind) != k) {
            return false;
        }
    }
    return true;
}
static_assert(inKindOrder(), "the score lists every kind once, in the order of events::Kind");

constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double NyquistGuardHz = 16000; // partials above this are left out: they only hiss

double hertz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Rises as half a cosine over `attack`, falls over the last ReleaseSeconds, 1 between.
double edges(double t, double attack, double length) {
    double gain = 1;
    if (t < attack) {
        gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    }
    const double left = length - t;
    if (left < ReleaseSeconds) {
        gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, left) / ReleaseSeconds);
    }
    return gain;
}

void addTone(std::vector<float>& out, const Tone& tone) {
    const auto first = static_cast<std::size_t>(std::lround(tone.at * SampleRate));
    const auto count = static_cast<std::size_t>(std::lround(tone.length * SampleRate));
    const auto& partials = Timbres[static_cast<std::size_t>(tone.timbre)];
    std::array<double, 4> phase{};
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / SampleRate;
        const double vibrato = tone.vibrato * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.15);
        const double f = hertz(tone.midi + tone.glide * t / tone.length + vibrato);
        const double envelope = edges(t, tone.attack, tone.length);
        double sum = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            const double fp = f * partial.ratio;
            if (partial.level == 0 || fp > NyquistGuardHz) {
                continue;
            }
            sum += partial.level * std::exp(-t / (tone.decay * partial.decayScale)) * std::sin(phase[p]);
            phase[p] += TwoPi * fp / SampleRate;
        }
        out[first + n] += static_cast<float>(tone.level * envelope * sum);
    }
}

// The noise is the game's own: a fixed generator, so that every start makes the same clips.
void addNoise(std::vector<float>& out, const Noise& noise, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(std::lround(noise.at * SampleRate));
    const auto count = static_cast<std::size_t>(std::lround(noise.length * SampleRate));
    std::uint32_t state = seed;
    double low1 = 0;
    double low2 = 0;
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        state = state * 1664525U + 1013904223U;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        const double t = static_cast<double>(n) / SampleRate;
        const double cutoff = noise.cutoffHz * std::pow(noise.cutoffEndHz / noise.cutoffHz, t / noise.length);
        // Two one-pole stages: a gentle 12 dB per octave slope, with no resonance to ring.
        const double a = 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
        low1 += a * (white - low1);
        low2 += a * (low1 - low2);
        const double envelope = edges(t, noise.attack, noise.length) * std::exp(-t / noise.decay);
        out[first + n] += static_cast<float>(noise.level * envelope * low2);
    }
}

} // namespace

ClipLimits limitsOf(events::Kind kind) {
    return Score[cueOf(kind)].limits;
}

std::vector<float> synthesise(events::Kind kind) {
    const Recipe& recipe = Score[cueOf(kind)];
    std::vector<float> clip(static_cast<std::size_t>(std::lround(recipe.limits.seconds * SampleRate)), 0.0F);
    for (const Tone& tone : recipe.tones) {
        if (tone.midi != 0) {
            addTone(clip, tone);
        }
    }
    std::uint32_t seed = 0x5eed0000U + static_cast<std::uint32_t>(cueOf(kind));
    for (const Noise& noise : recipe.noises) {
        if (noise.length != 0) {
            addNoise(clip, noise, seed);
        }
        seed = seed * 747796405U + 2891336453U;
    }
    // The last sample that sounds ends the clip: the voices then free themselves sooner.
    const auto peakOf = [](const std::vector<float>& samples) {
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    };
    const float peak = peakOf(clip);
    if (peak > 0) {
        const float scale = std::pow(10.0F, recipe.limits.peakDb / 20.0F) / peak;
        for (float& s : clip) {
            s *= scale;
        }
    }
    while (!clip.empty() && std::abs(clip.back()) < 1e-5F) {
        clip.pop_back();
    }
    return clip;
}

std::vector<float> Clip::decoded() const {
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = (*this)[i];
    }
    return out;
}

Bank::Bank() {
    constexpr float Full = 32767;
    for (std::size_t k = 0; k < CueCount; ++k) {
        const std::vector<float> made = synthesise(static_cast<events::Kind>(k));
        float peak = 0;
        for (float s : made) {
            peak = std::max(peak, std::abs(s));
        }
        // The peak becomes the largest sample, so a clip keeps its level exactly.
        const float scale = peak > 0 ? peak / Full : 1;
        std::vector<std::int16_t>& clip = clips_[k];
        clip.reserve(made.size());
        for (float s : made) {
            clip.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s / scale, -Full, Full))));
        }
        scales_[k] = scale;
    }
}

} // namespace sound
