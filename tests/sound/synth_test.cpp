#include "measure.h"
#include "sound/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

using events::Kind;

Kind kindOf(std::size_t k) {
    return static_cast<Kind>(k);
}

std::string nameOf(std::size_t k) {
    return "kind " + std::to_string(k);
}

} // namespace

// The bank keeps what the synthesiser makes, to within half a 16-bit step of the clip's peak.
TEST(Synth, MakesTheSameClipsEveryStart) {
    const sound::Bank bank;
    for (std::size_t k = 0; k < sound::CueCount; ++k) {
        const std::vector<float> again = sound::synthesise(kindOf(k));
        const sound::Clip clip = bank.clip(kindOf(k));
        ASSERT_EQ(clip.size(), again.size()) << nameOf(k);
        const float halfStep = 0.51F * clip.scale; // and the rounding of a float
        std::size_t apart = 0;
        for (std::size_t n = 0; n < clip.size(); ++n) {
            apart += std::abs(clip[n] - again[n]) > halfStep ? 1 : 0;
        }
        EXPECT_EQ(apart, 0U) << nameOf(k);
    }
}

// Short, at its designed level, without a click at either end, no offset and nothing shrill.
TEST(Synth, EveryClipIsShortSoftEdgedAndAtItsLevel) {
    const sound::Bank bank;
    for (std::size_t k = 0; k < sound::CueCount; ++k) {
        const std::vector<float> samples = bank.clip(kindOf(k)).decoded();
        const std::span<const float> clip(samples);
        const sound::ClipLimits limits = sound::limitsOf(kindOf(k));
        ASSERT_FALSE(clip.empty()) << nameOf(k);
        EXPECT_LE(clip.size(), static_cast<std::size_t>(limits.seconds * sound::SampleRate)) << nameOf(k);
        EXPECT_LE(limits.seconds, 2.5F) << nameOf(k);

        const float peak = measure::peak(clip);
        EXPECT_NEAR(20 * std::log10(peak), limits.peakDb, 0.01) << nameOf(k);
        // One sound alone, even hard to one side and at the mixer's gain, stays under its limiter.
        EXPECT_LE(peak, 0.45F) << nameOf(k);

        // The first and last millisecond stay near silence: the sound fades in and out.
        constexpr std::size_t Millisecond = sound::SampleRate / 1000;
        EXPECT_LT(std::abs(clip.front()), 0.01F * peak) << nameOf(k);
        EXPECT_LT(measure::peak(clip.first(Millisecond)), 0.5F * peak) << nameOf(k);
        EXPECT_LT(measure::peak(clip.last(Millisecond)), 0.05F * peak) << nameOf(k);

        double sum = 0;
        for (float s : clip) {
            sum += s;
        }
        EXPECT_LT(std::abs(sum / static_cast<double>(clip.size())), 0.005 * peak) << nameOf(k) << ": DC";

        // A step between samples larger than this is a click or a shrill partial.
        float steepest = 0;
        for (std::size_t n = 1; n < clip.size(); ++n) {
            steepest = std::max(steepest, std::abs(clip[n] - clip[n - 1]));
        }
        EXPECT_LT(steepest, 0.35F * peak) << nameOf(k);
        EXPECT_LT(measure::roughHz(clip, sound::SampleRate), 3000) << nameOf(k);
    }
}

// Two sounds a player must tell apart differ in length, in brightness, or in the way their pitch
// goes (the first half against the second), by a margin the ear hears.
TEST(Synth, EveryTwoSoundsDiffer) {
    struct Features {
        double seconds, early, late;
    };
    const sound::Bank bank;
    std::vector<Features> features;
    for (std::size_t k = 0; k < sound::CueCount; ++k) {
        const std::vector<float> samples = bank.clip(kindOf(k)).decoded();
        const std::span<const float> clip(samples);
        const std::size_t half = clip.size() / 2;
        features.push_back({static_cast<double>(clip.size()) / sound::SampleRate,
                            measure::roughHz(clip.first(half), sound::SampleRate),
                            measure::roughHz(clip.subspan(half), sound::SampleRate)});
    }
    const auto apart = [](double a, double b) { return std::abs(a - b) > 0.12 * std::max(a, b); };
    for (std::size_t a = 0; a < features.size(); ++a) {
        for (std::size_t b = a + 1; b < features.size(); ++b) {
            const Features& x = features[a];
            const Features& y = features[b];
            EXPECT_TRUE(apart(x.seconds, y.seconds) || apart(x.early, y.early) || apart(x.late, y.late))
                << nameOf(a) << " and " << nameOf(b) << " sound alike: " << x.seconds << " s, " << x.early
                << " Hz, " << x.late << " Hz";
        }
    }
}
