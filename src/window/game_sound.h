#pragma once

#include "events/game_events.h"
#include "sound/mixer.h"
#include "sound/spsc_queue.h"
#include "window/audio_output.h"
#include "window/event_feed.h"
#include "window/options_menu.h"

#include <QMetaObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

// The game's sound: the mixer, fed by the window's events while Sound is on, played through the
// audio device. Off, it is no listener at all, once the last sound has faded; started off (--mute),
// it neither makes its sounds nor opens the device until Sound is switched on. The sounds are
// made on a thread of their own, at a low priority, while the window opens: until they are
// ready, nothing sounds.
class GameSound final : public EventListener, private audio::Source {
public:
    GameSound(EventFeed& feed, bool soundOn);
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    void setSoundOn(bool on);
    void setBallToneOn(bool on);
    // Follows the menu's Sound and Ball Tone from now on, starting from their checks.
    void follow(const OptionsMenu& options);
    bool soundOn() const { return on_; }
    // The sounds are made: from the next event on, they play.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    const audio::Output& output() const { return output_; }

    // For tests and the bench, from before the first sound: appends to `path` the field's left and
    // right walls; every event heard, with the steady-clock time of its beat in microseconds, its
    // index and place (x, y in twips); each opening of the device; and for
    // a beat that broke a brick, when the first buffer that holds its sound was rendered and at
    // which frame of the device's stream that buffer begins. A log that cannot open writes nothing.
    void logTo(const char* path);

    void heard(const events::EventList& events, const Form1& board) override;

private:
    // What the audio side tells the log: a device opened, or a brick's beat rendered.
    struct Note {
        std::int64_t beat = 0;     // microseconds; 0 for an opening
        std::int64_t rendered = 0; // microseconds
        std::int64_t frame = 0;    // of the device's stream, where the buffer begins
    };
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void render(float* interleavedStereo, int frames) noexcept override;
    void opened() noexcept override;
    void writeNotes();
    void build();      // starts making the sounds, once
    bool mixerReady(); // the beat's: takes the mixer over once it is made

    EventFeed& feed_;
    std::array<QMetaObject::Connection, 2> followed_; // to the menu's items, cut when the sound goes
    bool on_;
    bool toneOn_ = false;
    // The builder makes the mixer and hands it over through ready_; from then on it is the
    // beat's, and the audio side's once the device opens.
    std::unique_ptr<sound::Mixer> built_;
    std::atomic<bool> ready_{false};
    std::thread builder_;
    std::unique_ptr<sound::Mixer> mixer_;
    // The log's, when it is on. The beat stamps a brick's beat; the audio side takes the stamp in
    // the buffer that plays it and hands back a note.
    std::unique_ptr<std::FILE, Close> log_;
    bool fieldLogged_ = false;
    std::atomic<bool> logging_{false};
    std::atomic<std::int64_t> brickBeat_{0};
    std::int64_t frames_ = 0; // the audio side's: frames rendered since the device opened
    sound::SpscQueue<Note, 256> notes_;
    audio::Output output_; // last, so that its threads stop before the mixer they play goes
};
