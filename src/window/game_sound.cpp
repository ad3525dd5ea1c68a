/*
 * Carries sound between threads: the beat passes events to the mixer through heard(), and the
 * audio side draws samples from the same mixer through render(). The mixer is built on a thread of
 * its own and changes hands once, through ready_ and mixerReady(); heard() does nothing before
 * that. With a log, brickBeat_ takes a time stamp to the audio side and notes_ brings the results
 * back, so that the file is written on the beat's side alone.
 */
#include "window/game_sound.h"

#include <QAction>

#include <sys/resource.h>

#include <chrono>

namespace {

std::int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

GameSound::GameSound(EventFeed& feed, bool soundOn)
    : feed_(feed), on_(soundOn), output_(static_cast<audio::Source&>(*this), sound::SampleRate) {
    if (soundOn) {
        build();
        feed_.add(*this);
    }
}

// The menu's connections hold this, so they are cut first. The builder writes built_ and ready_,
// so it is joined while both still exist; a std::thread destroyed while joinable would end the
// program.
GameSound::~GameSound() {
    for (const QMetaObject::Connection& connection : followed_) {
        QObject::disconnect(connection);
    }
    feed_.remove(*this);
    if (builder_.joinable()) {
        builder_.join();
    }
}

void GameSound::build() {
    // A joinable builder is at work or waits to be taken over, and a mixer_ has been; switching
    // off and on again starts no second build.
    if (builder_.joinable() || mixer_) {
        return;
    }
    builder_ = std::thread([this] {
        // The first frame comes first, on a machine with one core too.
        constexpr int Nice = 10;
        // On Linux a nice value belongs to one thread, so 0 lowers the builder alone.
        setpriority(PRIO_PROCESS, 0, Nice);
        built_ = std::make_unique<sound::Mixer>();
        // Pairs with the acquire in mixerReady(): whoever reads true also sees the finished mixer
        // in built_.
        ready_.store(true, std::memory_order_release);
    });
}

bool GameSound::mixerReady() {
    if (mixer_) {
        return true;
    }
    if (!ready_.load(std::memory_order_acquire)) {
        return false;
    }
    builder_.join();
    mixer_ = std::move(built_);
    // Switches flipped during the build were kept in on_ and toneOn_ alone, so the mixer gets them
    // now.
    mixer_->setSoundOn(on_);
    mixer_->setBallToneOn(toneOn_);
    return true;
}

void GameSound::setSoundOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    if (mixer_) {
        mixer_->setSoundOn(on);
    }
    if (on) {
        build();
        // A device that failed is tried again: the player may have started a sound server.
        output_.retry();
        feed_.add(*this);
    }
}

void GameSound::setBallToneOn(bool on) {
    toneOn_ = on;
    if (mixer_) {
        mixer_->setBallToneOn(on);
    }
}

void GameSound::follow(const OptionsMenu& options) {
    // toggled reports changes only, so the present checks are read once here.
    setSoundOn(options.sound().isChecked());
    setBallToneOn(options.ballTone().isChecked());
    followed_ = {
        QObject::connect(&options.sound(), &QAction::toggled, [this](bool on) { setSoundOn(on); }),
        QObject::connect(&options.ballTone(), &QAction::toggled, [this](bool on) { setBallToneOn(on); })};
}

void GameSound::heard(const events::EventList& events, const Form1& board) {
    if (!mixerReady()) {
        return;
    }
    if (!on_) {
        // Switched off: what sounds fades out, then the sound stops listening.
        if (output_.state() == audio::Output::State::Open && !mixer_->idle()) {
            output_.wake();
        } else {
            feed_.remove(*this);
        }
        return;
    }
    mixer_->hear(events, board);
    if (!mixer_->idle()) {
        output_.wake();
    }
    if (log_ && !fieldLogged_) {
        // The walls, in the events' twips, so that a reader can tell left from right.
        fieldLogged_ = true;
        std::fprintf(log_.get(), "field %.0f %.0f\n", static_cast<double>(board.GScreen.Left),
                     static_cast<double>(board.GScreen.Left + board.GScreen.Width));
        std::fflush(log_.get());
    }
    if (log_ && !events.empty()) {
        const std::int64_t beat = nowMicroseconds();
        for (const events::Event& event : events) {
            // The name is printed by its length, so it needs no terminating zero.
            std::fprintf(log_.get(), "event %lld %.*s %d %.0f %.0f\n", static_cast<long long>(beat),
                         static_cast<int>(events::nameOf(event.kind).size()),
                         events::nameOf(event.kind).data(), event.index, static_cast<double>(event.x),
                         static_cast<double>(event.y));
        }
        if (events.count(events::Kind::BrickBroken) > 0) {
            std::int64_t none = 0;
            // Only an empty stamp is filled, so the earliest beat not yet rendered keeps its time:
            // with 1000 in place, a beat at 1500 changes nothing.
            brickBeat_.compare_exchange_strong(none, beat, std::memory_order_release);
        }
        std::fflush(log_.get());
    }
    if (log_) {
        writeNotes();
    }
}

void GameSound::logTo(const char* path) {
    log_.reset(std::fopen(path, "a"));
    // The audio side reads this flag and leaves log_ itself to the beat.
    logging_.store(log_ != nullptr, std::memory_order_release);
}

void GameSound::writeNotes() {
    bool wrote = false;
    while (const std::optional<Note> note = notes_.pop()) {
        if (note->beat == 0) {
            std::fprintf(log_.get(), "open %lld\n", static_cast<long long>(note->rendered));
        } else {
            std::fprintf(log_.get(), "sounded %lld %lld %lld\n", static_cast<long long>(note->beat),
                         static_cast<long long>(note->rendered), static_cast<long long>(note->frame));
        }
        wrote = true;
    }
    if (wrote) {
        std::fflush(log_.get());
    }
}

void GameSound::render(float* interleavedStereo, int frames) noexcept {
    if (!logging_.load(std::memory_order_relaxed)) {
        mixer_->render(interleavedStereo, frames);
        return;
    }
    // Taken before the mixer reads its queue: the stamp follows its beat's sounds into the queue,
    // so those sounds start in this buffer.
    const std::int64_t beat = brickBeat_.exchange(0, std::memory_order_acquire);
    mixer_->render(interleavedStereo, frames);
    if (beat != 0) {
        notes_.push({.beat = beat, .rendered = nowMicroseconds(), .frame = frames_});
    }
    // Added after the note, which so tells where its buffer begins: with buffers of 480 frames,
    // the third is noted at 960.
    frames_ += frames;
}

void GameSound::opened() noexcept {
    frames_ = 0;
    if (logging_.load(std::memory_order_relaxed)) {
        notes_.push({.beat = 0, .rendered = nowMicroseconds()});
    }
}
