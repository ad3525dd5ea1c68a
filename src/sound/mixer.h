#pragma once

#include "board/form1.h"
#include "events/game_events.h"
#include "sound/spsc_queue.h"
#include "sound/synth.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The mixer: the beat queues what it heard, the audio thread renders it. Toolkit-free, so the same
// samples come out offline, in tests, as out of the device.
namespace sound {

// Where the ball tone stands: silent unless the ball is in flight.
struct ToneTarget {
    bool sounding = false;
    float pan = 0; // -1 left of the bottom paddle's centre ... 1 right of it
    float hz = 0;  // low at the bottom paddle, high at the top one
};

// The ball tone's mapping, in one place so that the tests and the bot's ears can name it.
namespace tone {
// The ball this far beside the paddle's centre sounds hard left or right.
inline constexpr float PanSpanTwips = 2400;
// The ball on the bottom paddle sounds this low; at the top paddle, two octaves up (880 Hz).
inline constexpr float LowHz = 220;
inline constexpr float OctavesUp = 2;
// The fundamental's peak, -24 dBFS: soft, and under the sounds of the events.
inline constexpr float Level = 0.063F;
} // namespace tone

// The tone for a board as it stands after a beat.
ToneTarget toneFor(const Form1& board);

// The pan of an event at client-area x (twips): -1 at the field's left wall, 1 at its right one.
float panOf(const Form1& board, float x);

class Mixer {
public:
    static constexpr std::size_t VoiceCount = 24;

    Mixer(); // synthesises every sound once, at start-up

    // The beat's side: never blocks, never allocates, takes no lock.
    void hear(const events::EventList& events,
              const Form1& board); // queues the events' sounds; steers the ball tone
    void setSoundOn(bool on);      // off: nothing sounds, the tone included
    void setBallToneOn(bool on);   // off by default
    bool soundOn() const { return soundOn_; }
    bool ballToneOn() const { return ballToneOn_; }

    // The audio thread's side.
    void render(float* interleavedStereo, int frames) noexcept;
    // Nothing sounding or queued and no tone: the device may pause. The beat's side: it reads the
    // tone as the beat last steered it.
    bool idle() const noexcept;

private:
    struct Message {
        enum class Type : std::uint8_t { Play, Steer, Hush };
        Type type = Type::Play;
        std::uint8_t cue = 0;
        float rate = 1;
        float pan = 0;
        float gain = 1;
        std::int32_t delay = 0; // frames before the voice starts
        ToneTarget tone;
    };
    struct Voice {
        const std::int16_t* samples = nullptr;
        std::size_t length = 0; // 0: free
        double position = 0;
        float rate = 1;
        float gainLeft = 0, gainRight = 0;
        std::int32_t delay = 0;
        std::uint64_t started = 0; // the order of starts, to steal the oldest voice
        float fade = 1;            // falls to 0 once hushed, and the voice is freed
        bool fading = false;
    };

    void post(const Message& message);
    void steer(const ToneTarget& target);
    void start(const Message& message) noexcept;
    void mixVoice(Voice& voice, float* out, int frames) noexcept;
    void mixTone(float* out, int frames) noexcept;
    void limit(float* out, int frames) noexcept;

    Bank bank_;
    SpscQueue<Message, 512> queue_;

    // The producer's own.
    bool soundOn_ = true;
    bool ballToneOn_ = false;
    ToneTarget lastSteer_;

    // The audio thread's own.
    std::array<Voice, VoiceCount> voices_{};
    std::uint64_t starts_ = 0;
    ToneTarget toneTarget_;
    double tonePhase_ = 0; // cycles, in [0, 1)
    float toneHz_ = 0;
    float toneLeft_ = 0, toneRight_ = 0; // the channels' gains
    float toneGain_ = 0;
    bool toneHushed_ = false; // sound was switched off: the tone goes on the short fade of a hush
    float limiterEnvelope_ = 0;
    std::size_t consumed_ = 0;

    // The messages consumed when the audio thread last found itself silent; equal to the count
    // pushed, nothing is left to play.
    std::atomic<std::size_t> quietAfter_{0};
};

} // namespace sound
