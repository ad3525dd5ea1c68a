#include "window/audio_output.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace audio {

namespace {

constexpr int Channels = 2;

// ALSA's library writes its complaints straight to stderr, several lines for a machine without a
// sound card; SDL tries ALSA when no sound server answers. The one line the output writes says it.
void quietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
               ...) {}

// SDL's log speaks only for its test drivers ("You are using the SDL disk i/o audio driver!").
void quietSdl(void* /*data*/, int /*category*/, SDL_LogPriority /*priority*/, const char* /*message*/) {}

void fill(void* self, Uint8* stream, int bytes) {
    static_cast<Source*>(self)->render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(Channels * sizeof(float)));
}

} // namespace

void nameStream(const char* appName, const char* iconName) {
    SDL_SetHint(SDL_HINT_APP_NAME, appName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Game sounds");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    // Later SDL releases take the icon as a hint; older ones ignore a hint they do not know.
    SDL_SetHint("SDL_AUDIO_DEVICE_APP_ICON_NAME", iconName);
    // The game ends on signals itself; SDL must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's PulseAudio and PipeWire back ends pass on no icon, but both client libraries add
    // properties from the environment to every stream. A player's own settings win.
    constexpr int KeepExisting = 0;
    setenv("PULSE_PROP_application.icon_name", iconName, KeepExisting);
    setenv("PULSE_PROP_application.id", iconName, KeepExisting);
    const std::string pipewire =
        std::string("{ application.icon_name = \"") + iconName + "\" application.id = \"" + iconName + "\" }";
    setenv("PIPEWIRE_PROPS", pipewire.c_str(), KeepExisting);
}

void Output::SemaphoreDeleter::operator()(SDL_semaphore* semaphore) const {
    SDL_DestroySemaphore(semaphore);
}

Output::Output(Source& source, int sampleRate, std::chrono::milliseconds linger)
    : source_(source), sampleRate_(sampleRate),
      lingerPolls_(static_cast<int>(std::max<std::int64_t>(1, linger / Poll))),
      signal_(SDL_CreateSemaphore(0)), keeper_(SDL_CreateThread(
                                           [](void* self) {
                                               static_cast<Output*>(self)->keep();
                                               return 0;
                                           },
                                           "twinbreak-sound", this)) {}

Output::~Output() {
    quit_.store(true, std::memory_order_release);
    SDL_SemPost(signal_.get());
    SDL_WaitThread(keeper_, nullptr);
}

void Output::wake() noexcept {
    busy_.store(true, std::memory_order_relaxed);
    if (wanted_.load(std::memory_order_relaxed) || state_.load(std::memory_order_relaxed) == State::Failed) {
        return;
    }
    if (!wanted_.exchange(true, std::memory_order_acq_rel)) {
        SDL_SemPost(signal_.get());
    }
}

void Output::retry() noexcept {
    State failed = State::Failed;
    state_.compare_exchange_strong(failed, State::Closed, std::memory_order_acq_rel);
}

const char* Output::driver() const noexcept {
    const char* name = driver_.load(std::memory_order_acquire);
    return name != nullptr ? name : "";
}

void Output::keep() {
    while (!quit_.load(std::memory_order_acquire)) {
        // Asleep, at no cost, until the beat has something to play.
        SDL_SemWait(signal_.get());
        if (quit_.load(std::memory_order_acquire)) {
            break;
        }
        if (state_.load(std::memory_order_acquire) == State::Closed && open()) {
            watchWhileOpen();
        }
    }
    close();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool Output::open() {
    if (!started_) {
        snd_lib_error_set_handler(quietAlsa);
        SDL_LogSetOutputFunction(quietSdl, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fail("no audio driver");
            return false;
        }
        started_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = fill;
    wanted.userdata = &source_;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        fail("no audio device");
        return false;
    }
    driver_.store(SDL_GetCurrentAudioDriver(), std::memory_order_release);
    source_.opened();
    SDL_PauseAudioDevice(device_, 0);
    state_.store(State::Open, std::memory_order_release);
    return true;
}

void Output::watchWhileOpen() {
    int silentPolls = 0;
    while (!quit_.load(std::memory_order_acquire)) {
        SDL_SemWaitTimeout(signal_.get(), static_cast<Uint32>(Poll.count()));
        if (quit_.load(std::memory_order_acquire)) {
            return;
        }
        if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            fail("the audio device went away");
            return;
        }
        silentPolls = busy_.exchange(false, std::memory_order_relaxed) ? 0 : silentPolls + 1;
        if (silentPolls < lingerPolls_) {
            continue;
        }
        // Let go before closing: a beat that wants the device from now on signals again.
        wanted_.store(false, std::memory_order_release);
        close();
        // A beat that had something to play just before the letting go sent no signal of its own.
        if (busy_.exchange(false, std::memory_order_acq_rel) &&
            !wanted_.exchange(true, std::memory_order_acq_rel)) {
            SDL_SemPost(signal_.get());
        }
        return;
    }
}

void Output::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    driver_.store(nullptr, std::memory_order_release);
    State open = State::Open;
    state_.compare_exchange_strong(open, State::Closed, std::memory_order_acq_rel);
}

void Output::fail(const char* what) {
    if (!reported_) {
        reported_ = true;
        std::string why = SDL_GetError();
        for (char& c : why) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        std::fprintf(stderr, "twinbreak: %s, playing without sound%s%s%s\n", what, why.empty() ? "" : " (",
                     why.c_str(), why.empty() ? "" : ")");
    }
    close();
    // SDL starts afresh on a retry, so that a sound server started meanwhile is found.
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started_ = false;
    }
    state_.store(State::Failed, std::memory_order_release);
    wanted_.store(false, std::memory_order_release);
}

} // namespace audio
