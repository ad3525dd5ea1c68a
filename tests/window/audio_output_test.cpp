// The audio device through SDL's test drivers: the disk driver writes what is played to a file;
// drivers that cannot start stand for a machine without sound.

#include "device_helpers.h"
#include "print_case.h"
#include "window/audio_output.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::PrintTo; // cases print by name
using namespace std::chrono_literals;

// A ramp that names each frame, so that the file shows whether every frame arrived, in order and
// in both channels.
float leftOf(long frame) {
    return static_cast<float>(frame % 1000) / 1000.0F;
}

class RampSource final : public audio::Source {
public:
    void render(float* out, int frames) noexcept override {
        if (opens.load() == 0) {
            renderedBeforeOpen = true;
        }
        for (int i = 0; i < frames; ++i) {
            const long frame = rendered.load(std::memory_order_relaxed) + i;
            out[2 * i] = leftOf(frame);
            out[2 * i + 1] = -leftOf(frame);
        }
        rendered.fetch_add(frames);
    }
    void opened() noexcept override { opens.fetch_add(1); }

    std::atomic<long> rendered{0};
    std::atomic<int> opens{0};
    std::atomic<bool> renderedBeforeOpen{false};
};

// Two of the device's buffers: what SDL may write of its own around what the game rendered.
constexpr long MaxSilentFrames = 2L * audio::BufferFrames;

std::vector<float> readFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

// Every rendered frame, in order, in both channels, with nothing between them. SDL's audio thread
// may write a buffer of silence of its own while the device is still paused, before the first
// frame or after the last (SDL 2.30 does), so silence may stand on either side, never more.
testing::AssertionResult holdsTheRampInSilence(const std::vector<float>& played, long rendered) {
    const long frames = static_cast<long>(played.size()) / 2;
    const long silent = frames - rendered;
    if (silent < 0 || silent > MaxSilentFrames) {
        return testing::AssertionFailure() << frames << " frames played for " << rendered << " rendered";
    }
    for (long before = 0; before <= silent; ++before) {
        bool matches = true;
        for (long frame = 0; frame < frames && matches; ++frame) {
            const long ramp = frame - before;
            const bool inRamp = ramp >= 0 && ramp < rendered;
            matches = played[2 * frame] == (inRamp ? leftOf(ramp) : 0.0F) &&
                      played[2 * frame + 1] == (inRamp ? -leftOf(ramp) : 0.0F);
        }
        if (matches) {
            return testing::AssertionSuccess();
        }
    }
    return testing::AssertionFailure() << "the rendered frames are not all there, in order, in silence";
}

TEST(AudioOutput, OpensOnlyWhenWokenPlaysEveryFrameAndClosesOnceNothingIsWanted) {
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("played.raw")).toStdString();
    ScopedEnvironment disk({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file}});
    RampSource source;
    {
        audio::Output output(source, 48000, 500ms);
        // Nothing asked for the device: SDL has not even written its file.
        EXPECT_EQ(output.state(), audio::Output::State::Closed);
        EXPECT_FALSE(std::ifstream(file).good());

        output.wake();
        ASSERT_TRUE(eventually([&] { return output.state() == audio::Output::State::Open; }));
        EXPECT_STREQ(output.driver(), "disk");
        ASSERT_TRUE(eventually([&] { return source.rendered.load() >= 4800; }));
        // No more wakes: the device closes after its linger, and the file holds what was rendered.
        ASSERT_TRUE(eventually([&] { return output.state() == audio::Output::State::Closed; }));
        EXPECT_STREQ(output.driver(), "");
    }
    EXPECT_EQ(source.opens.load(), 1);
    EXPECT_FALSE(source.renderedBeforeOpen.load());
    EXPECT_TRUE(holdsTheRampInSilence(readFloats(file), source.rendered.load()));
}

TEST(AudioOutput, ReopensWhenWokenAgainAfterClosing) {
    QTemporaryDir dir;
    ScopedEnvironment disk({{"SDL_AUDIODRIVER", "disk"},
                            {"SDL_DISKAUDIOFILE", dir.filePath(QStringLiteral("a.raw")).toStdString()}});
    RampSource source;
    audio::Output output(source, 48000, 250ms);
    for (int time = 1; time <= 2; ++time) {
        output.wake();
        ASSERT_TRUE(eventually([&] { return source.opens.load() == time; }));
        ASSERT_TRUE(eventually([&] { return output.state() == audio::Output::State::Closed; }));
    }
}

// A machine without sound, three ways: no driver SDL knows, ALSA without a card or a
// configuration, and a sound server that is not there.
struct NoSound {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
};

class AudioOutputWithoutSound : public ::testing::TestWithParam<NoSound> {};

TEST_P(AudioOutputWithoutSound, FailsSilentlyWithOneLineEvenWhenTriedAgain) {
    QTemporaryDir dir;
    ScopedEnvironment environment(GetParam().environment);
    RampSource source;
    CapturedStderr err(dir.filePath(QStringLiteral("stderr")).toStdString());
    {
        audio::Output output(source, 48000);
        output.wake();
        ASSERT_TRUE(eventually([&] { return output.state() == audio::Output::State::Failed; }));
        // Failed, it no longer tries: the beat's wakes cost nothing.
        output.wake();
        output.wake();
        // Switched off and on by the player: one more try, which fails in silence.
        output.retry();
        EXPECT_EQ(output.state(), audio::Output::State::Closed);
        output.wake();
        ASSERT_TRUE(eventually([&] { return output.state() == audio::Output::State::Failed; }));
    }
    const std::vector<std::string> lines = err.lines();
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    ASSERT_EQ(lines.size(), 1U) << GetParam().name << ":\n" << all;
    EXPECT_EQ(lines[0].rfind("twinbreak: ", 0), 0U) << lines[0];
    EXPECT_NE(lines[0].find("without sound"), std::string::npos) << lines[0];
    EXPECT_EQ(source.rendered.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, AudioOutputWithoutSound,
    ::testing::Values(
        NoSound{"no such driver", {{"SDL_AUDIODRIVER", "none"}}},
        NoSound{"ALSA without a configuration",
                {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", "/nonexistent/alsa.conf"}}},
        NoSound{"no PulseAudio server",
                {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:/nonexistent/native"}}},
        NoSound{"no PipeWire server",
                {{"SDL_AUDIODRIVER", "pipewire"}, {"PIPEWIRE_REMOTE", "/nonexistent/pipewire-0"}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

} // namespace
