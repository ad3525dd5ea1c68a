#pragma once

#include "events/game_events.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The game's sounds, made in code: a mono clip for every kind of event, synthesised once.
namespace sound {

inline constexpr int SampleRate = 48000; // stereo, interleaved float frames
inline constexpr std::size_t CueCount = static_cast<std::size_t>(events::Kind::EndOfGame) + 1;

constexpr std::size_t cueOf(events::Kind kind) {
    return static_cast<std::size_t>(kind);
}

// The recipe of one clip: the longest it may be and the peak it is scaled to.
struct ClipLimits {
    float seconds = 0;
    float peakDb = 0; // dBFS
};
ClipLimits limitsOf(events::Kind kind);

// A clip as the bank keeps it: 16-bit samples, which hold a sound at its peak to some 90 dB and
// take half the memory of floats; a sample of 1 stands for `scale`.
struct Clip {
    std::span<const std::int16_t> samples;
    float scale = 0;

    std::size_t size() const { return samples.size(); }
    float operator[](std::size_t i) const { return static_cast<float>(samples[i]) * scale; }
    std::vector<float> decoded() const;
};

class Bank {
public:
    Bank(); // synthesises every clip; the only allocation the sound layer makes

    Clip clip(events::Kind kind) const { return {clips_[cueOf(kind)], scales_[cueOf(kind)]}; }

private:
    std::array<std::vector<std::int16_t>, CueCount> clips_;
    std::array<float, CueCount> scales_{};
};

// The clip of one kind, as the bank makes it.
std::vector<float> synthesise(events::Kind kind);

} // namespace sound
