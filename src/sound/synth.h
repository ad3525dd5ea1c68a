#pragma once

#include "events/game_events.h"

#include <array>
#include <cstddef>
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

class Bank {
public:
    Bank(); // synthesises every clip; the only allocation the sound layer makes

    std::span<const float> clip(events::Kind kind) const { return clips_[cueOf(kind)]; }

private:
    std::array<std::vector<float>, CueCount> clips_;
};

// The clip of one kind, as the bank makes it.
std::vector<float> synthesise(events::Kind kind);

} // namespace sound
