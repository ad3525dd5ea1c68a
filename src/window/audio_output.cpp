#include "window/audio_output.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace audio {

// The few SDL functions the output calls, resolved from the library when the device is first
// opened. The program does not link SDL: it and what it links (the sound servers' clients,
// ALSA, the codecs) would cost memory and start-up time in every game, sounding or not.
struct Sdl {
    decltype(&SDL_LogSetOutputFunction) logSetOutputFunction;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_GetCurrentAudioDriver) getCurrentAudioDriver;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_GetAudioDeviceStatus) getAudioDeviceStatus;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_GetError) getError;
    // Frees what SDL keeps for a thread that is not SDL's own; missing before SDL 2.0.16.
    decltype(&SDL_TLSCleanup) tlsCleanup;
};

namespace {

constexpr int Channels = 2;

// Why the last dlopen or dlsym failed, as one line.
std::string loaderError() {
    const char* why = dlerror();
    return why != nullptr ? why : "";
}

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library stays loaded for the rest of the process: SDL's audio threads and ALSA's
// configuration outlive any one opening, and unloading them buys nothing at exit.
std::unique_ptr<const Sdl> loadSdl(std::string& why) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        why = loaderError();
        return nullptr;
    }
    auto sdl = std::make_unique<Sdl>();
    const bool all = resolve(library, "SDL_LogSetOutputFunction", sdl->logSetOutputFunction) &&
                     resolve(library, "SDL_InitSubSystem", sdl->initSubSystem) &&
                     resolve(library, "SDL_QuitSubSystem", sdl->quitSubSystem) &&
                     resolve(library, "SDL_OpenAudioDevice", sdl->openAudioDevice) &&
                     resolve(library, "SDL_GetCurrentAudioDriver", sdl->getCurrentAudioDriver) &&
                     resolve(library, "SDL_PauseAudioDevice", sdl->pauseAudioDevice) &&
                     resolve(library, "SDL_GetAudioDeviceStatus", sdl->getAudioDeviceStatus) &&
                     resolve(library, "SDL_CloseAudioDevice", sdl->closeAudioDevice) &&
                     resolve(library, "SDL_GetError", sdl->getError);
    if (!all) {
        why = loaderError();
        return nullptr;
    }
    resolve(library, "SDL_TLSCleanup", sdl->tlsCleanup);
    return sdl;
}

// ALSA's library writes its complaints straight to stderr, several lines for a machine without a
// sound card; SDL tries ALSA when no sound server answers. The one line the output writes says it.
void quietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/,
               ...) {}

// SDL links ALSA's library, so it is already loaded here; where a build of SDL loads it only
// for its ALSA driver, loading it now costs what that driver would. Without it there is
// nothing to silence.
void silenceAlsa() {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    decltype(&snd_lib_error_set_handler) setHandler = nullptr;
    if (library != nullptr && resolve(library, "snd_lib_error_set_handler", setHandler)) {
        setHandler(quietAlsa);
    }
}

// SDL's log speaks only for its test drivers ("You are using the SDL disk i/o audio driver!").
void quietSdl(void* /*data*/, int /*category*/, SDL_LogPriority /*priority*/, const char* /*message*/) {}

void fill(void* self, Uint8* stream, int bytes) {
    static_cast<Source*>(self)->render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(Channels * sizeof(float)));
}

} // namespace

void nameStream(const char* appName, const char* iconName) {
    constexpr int KeepExisting = 0;
    setenv(SDL_HINT_APP_NAME, appName, KeepExisting);
    setenv(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName, KeepExisting);
    setenv(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Game sounds", KeepExisting);
    setenv(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game", KeepExisting);
    // Later SDL releases take the icon as a hint; older ones ignore a hint they do not know.
    setenv("SDL_AUDIO_DEVICE_APP_ICON_NAME", iconName, KeepExisting);
    // The game ends on signals itself; SDL must not take them over.
    setenv(SDL_HINT_NO_SIGNAL_HANDLERS, "1", KeepExisting);
    // SDL's PulseAudio and PipeWire back ends pass on no icon, but both client libraries add
    // properties from the environment to every stream.
    setenv("PULSE_PROP_application.icon_name", iconName, KeepExisting);
    setenv("PULSE_PROP_application.id", iconName, KeepExisting);
    const std::string pipewire =
        std::string("{ application.icon_name = \"") + iconName + "\" application.id = \"" + iconName + "\" }";
    setenv("PIPEWIRE_PROPS", pipewire.c_str(), KeepExisting);
}

Output::Output(Source& source, int sampleRate, std::chrono::milliseconds linger)
    : source_(source), sampleRate_(sampleRate),
      lingerPolls_(static_cast<int>(std::max<std::int64_t>(1, linger / Poll))), keeper_([this] {
          pthread_setname_np(pthread_self(), "twinbreak-sound");
          keep();
      }) {}

Output::~Output() {
    quit_.store(true, std::memory_order_release);
    signal_.release();
    keeper_.join();
}

void Output::wake() noexcept {
    busy_.store(true, std::memory_order_relaxed);
    if (wanted_.load(std::memory_order_relaxed) || state_.load(std::memory_order_relaxed) == State::Failed) {
        return;
    }
    if (!wanted_.exchange(true, std::memory_order_acq_rel)) {
        signal_.release();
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
        signal_.acquire();
        if (quit_.load(std::memory_order_acquire)) {
            break;
        }
        if (state_.load(std::memory_order_acquire) == State::Closed && open()) {
            watchWhileOpen();
        }
    }
    close();
    if (started_) {
        sdl_->quitSubSystem(SDL_INIT_AUDIO);
    }
    // SDL keeps an error buffer for each thread that calls it, freed on its own threads only.
    if (sdl_ != nullptr && sdl_->tlsCleanup != nullptr) {
        sdl_->tlsCleanup();
    }
}

bool Output::open() {
    if (sdl_ == nullptr) {
        std::string why;
        sdl_ = loadSdl(why);
        if (sdl_ == nullptr) {
            report("no SDL library", why);
            fail();
            return false;
        }
        silenceAlsa();
        sdl_->logSetOutputFunction(quietSdl, nullptr);
    }
    if (!started_) {
        if (sdl_->initSubSystem(SDL_INIT_AUDIO) != 0) {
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
    device_ = sdl_->openAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        fail("no audio device");
        return false;
    }
    driver_.store(sdl_->getCurrentAudioDriver(), std::memory_order_release);
    source_.opened();
    sdl_->pauseAudioDevice(device_, 0);
    state_.store(State::Open, std::memory_order_release);
    return true;
}

void Output::watchWhileOpen() {
    int silentPolls = 0;
    while (!quit_.load(std::memory_order_acquire)) {
        static_cast<void>(signal_.try_acquire_for(Poll));
        if (quit_.load(std::memory_order_acquire)) {
            return;
        }
        if (sdl_->getAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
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
            signal_.release();
        }
        return;
    }
}

void Output::close() {
    if (device_ != 0) {
        sdl_->closeAudioDevice(device_);
        device_ = 0;
    }
    driver_.store(nullptr, std::memory_order_release);
    State open = State::Open;
    state_.compare_exchange_strong(open, State::Closed, std::memory_order_acq_rel);
}

void Output::fail(const char* what) {
    report(what, sdl_->getError());
    fail();
}

void Output::report(const char* what, std::string why) {
    if (reported_) {
        return;
    }
    reported_ = true;
    for (char& c : why) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "twinbreak: %s, playing without sound%s%s%s\n", what, why.empty() ? "" : " (",
                 why.c_str(), why.empty() ? "" : ")");
}

void Output::fail() {
    close();
    // SDL starts afresh on a retry, so that a sound server started meanwhile is found.
    if (started_) {
        sdl_->quitSubSystem(SDL_INIT_AUDIO);
        started_ = false;
    }
    state_.store(State::Failed, std::memory_order_release);
    wanted_.store(false, std::memory_order_release);
}

} // namespace audio
