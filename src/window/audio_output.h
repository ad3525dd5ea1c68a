#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>

// The sound card, through SDL's audio. The game's samples come from a Source, mixed on SDL's audio
// thread; the beat only says when there is something to play. SDL's library, and the sound
// server's and codecs' libraries it pulls in, are loaded only when the device is first opened,
// so that a game that never sounds does not pay for them in memory or start-up.
namespace audio {

struct Sdl;

// The device's buffer: 512 frames are under 11 ms at 48 kHz, so a sound starts soon after its beat.
inline constexpr int BufferFrames = 512;
// The device stays open this long after the last sound, so that play, with a sound every second
// or so, does not reopen it for each; after it a still panel has no audio stream at all.
inline constexpr std::chrono::milliseconds Linger{4000};
// How often, while the device is open, it is checked for silence and for having gone away.
inline constexpr std::chrono::milliseconds Poll{250};

// What the device plays, on SDL's audio thread. opened is called before a newly opened device asks
// for its first samples, from a thread that is not the beat's: the stream's frames count from there.
class Source {
public:
    virtual void render(float* interleavedStereo, int frames) noexcept = 0;
    virtual void opened() noexcept {}

protected:
    ~Source() = default;
};

// Names the stream for the desktop's volume mixer: the application's name and its icon, for SDL
// and for the PulseAudio and PipeWire clients under it. Sets environment variables, SDL's hints
// among them (SDL reads a hint from the variable of its name), so it is called at the start of
// main, before any other thread runs; a player's own settings win.
void nameStream(const char* appName, const char* iconName);

// Plays a source on the default audio device. SDL's audio is started, and a device opened, only
// once there is something to play, on a thread of the output's own; the device is closed again
// once no beat has had anything to play for the linger time. SDL's own pause is not enough for
// a still panel: a paused SDL 2 device still wakes its thread for every buffer of silence, and
// the sound server mixes it. Every failure is silence and at most
// one line on stderr for the output's life: no SDL library, no device, no sound server, or the
// device going away while it plays.
class Output {
public:
    enum class State : std::uint8_t { Closed, Open, Failed };

    Output(Source& source, int sampleRate, std::chrono::milliseconds linger = Linger);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The beat's side, on every beat on which the source has something to play: opens the device
    // if it is closed, and keeps it open. Takes no lock, allocates nothing, and costs two atomic
    // operations while the device is open.
    void wake() noexcept;
    // After a failure, the next wake tries the device again (the player switched Sound back on).
    void retry() noexcept;

    State state() const noexcept { return state_.load(std::memory_order_acquire); }
    // The audio driver in use, for tests and the bench ("pulseaudio", "disk", ...); empty when closed.
    const char* driver() const noexcept;

private:
    void keep();                 // the keeper thread: opens, watches and closes the device
    bool open();                 // on the keeper thread
    void watchWhileOpen();       // on the keeper thread, until the device closes
    void close();                // on the keeper thread
    void fail(const char* what); // SDL's error says why
    void report(const char* what, std::string why);
    void fail();

    Source& source_;
    int sampleRate_;
    int lingerPolls_;
    std::counting_semaphore<> signal_{0};
    std::atomic<bool> wanted_{false}; // the beat asked for the device, and the keeper has not yet let it go
    std::atomic<bool> busy_{false};   // a beat had something to play since the keeper last looked
    std::atomic<bool> quit_{false};
    std::atomic<State> state_{State::Closed};
    std::atomic<const char*> driver_{nullptr};
    std::uint32_t device_ = 0;       // the keeper's own
    std::unique_ptr<const Sdl> sdl_; // the keeper's own: SDL's functions, once loaded
    bool started_ = false;           // the keeper's own: SDL's audio is initialised
    bool reported_ = false;          // the keeper's own: the one line has been written
    // Last, so that it starts once everything above is set.
    std::thread keeper_;
};

} // namespace audio
