#pragma once

#include "replay/session.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Plays fuzz input on a fresh board and checks the game's invariants after every event and every
// beat, as the fuzzer does; the corpus tool uses it to show what its seeds reach.
namespace fuzz {

// Long enough for a level (about 4500 beats for the bot), short enough to keep the runs quick.
inline constexpr std::uint64_t MaxBeats = 8192;

struct Outcome {
    std::string broken;       // the first invariant broken, or empty
    std::size_t brokenAt = 0; // how many played events led there
    session::Session played;  // the events up to there, all of them reachable
    std::uint64_t beats = 0;
    bool ended = false; // the program ended (No, Exit Game, Exit, the Exit label)
    // What the session reached on its way.
    bool started = false, launched = false, brokeBrick = false, paused = false;
    bool gameOver = false, continued = false, completed = false, newGame = false;
    bool powerOn = false, detonated = false;
    std::uint8_t highestLevel = 1;
};

// `observe` fills in what the session reached, at some cost per beat.
Outcome run(std::span<const std::uint8_t> bytes, bool observe = false);

} // namespace fuzz
