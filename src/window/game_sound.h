#pragma once

#include "events/game_events.h"
#include "sound/mixer.h"
#include "sound/spsc_queue.h"
#include "window/audio_output.h"
#include "window/event_feed.h"
#include "window/options_menu.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>

// The game's sound: the mixer, fed by the window's events while Sound is on, played through the
// audio device. Off, it is no listener at all, once the last sound has faded; started off (--mute),
// it never opens the device until Sound is switched on.
class GameSound final : public EventListener, private audio::Source {
public:
    GameSound(EventFeed& feed, bool soundOn);
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    void setSoundOn(bool on);
    void setBallToneOn(bool on) { mixer_.setBallToneOn(on); }
    // Follows the menu's Sound and Ball Tone from now on, starting from their checks.
    void follow(const OptionsMenu& options);
    bool soundOn() const { return on_; }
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

    EventFeed& feed_;
    sound::Mixer mixer_;
    bool on_;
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
