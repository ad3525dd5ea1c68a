#include "fake_platform.h"
#include "measure.h"
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using events::Kind;
constexpr int BeatFrames = sound::SampleRate / 64;

events::EventList listOf(std::initializer_list<events::Event> items) {
    events::EventList list;
    for (const events::Event& e : items) {
        list.push_back(e);
    }
    return list;
}

// A board in play with the ball in flight at a place, the bottom paddle centred under x = 5152.5.
struct FlightBoard : Board {
    FlightBoard() {
        form.Picture_Position();
        form.plate[0].Visible = form.plate[1].Visible = form.CCL.Visible = true;
        form.Difficult_fm.Visible = false;
        form.Timer1.Enabled = true;
        form.Ball_Step = {40, 40};
    }
    float paddleCentre() const { return form.plate[0].Left + form.plate[0].Width / 2; }
    float bottomRow() const { return form.plate[0].Top - form.CCL.Height; }
    float topRow() const { return form.plate[1].Top + form.plate[1].Height; }
    void placeBall(float centre, float top) {
        form.CCL.Left = centre - form.CCL.Width / 2;
        form.CCL.Top = top;
    }
};

// The mixer's output over some beats, as the device would take it.
std::vector<float> renderBeats(sound::Mixer& mixer, int beats) {
    std::vector<float> out(static_cast<std::size_t>(2 * BeatFrames * beats));
    for (int b = 0; b < beats; ++b) {
        mixer.render(out.data() + static_cast<std::ptrdiff_t>(2 * BeatFrames * b), BeatFrames);
    }
    return out;
}

struct Channels {
    std::vector<float> left, right;
};
Channels split(const std::vector<float>& interleaved) {
    Channels c;
    measure::channel(interleaved, 0, c.left);
    measure::channel(interleaved, 1, c.right);
    return c;
}

// The mixer is large (its clips and voices): one per test, on the heap.
std::unique_ptr<sound::Mixer> newMixer() {
    return std::make_unique<sound::Mixer>();
}

} // namespace

TEST(Mixer, IsSilentAndIdleWithNothingQueued) {
    Board b;
    auto mixer = newMixer();
    EXPECT_TRUE(mixer->idle());
    mixer->hear(listOf({}), b.form);
    EXPECT_TRUE(mixer->idle());
    EXPECT_EQ(measure::peak(renderBeats(*mixer, 4)), 0.0F);
    EXPECT_TRUE(mixer->idle());
}

// The device may pause only once a sound has played out, and must not while one is queued.
TEST(Mixer, IsIdleAgainOnlyAfterASoundHasPlayedOut) {
    Board b;
    auto mixer = newMixer();
    mixer->hear(listOf({{.kind = Kind::PaddleBounce, .x = 5000, .y = 6800}}), b.form);
    EXPECT_FALSE(mixer->idle());
    const auto first = renderBeats(*mixer, 1);
    EXPECT_GT(measure::peak(first), 0.01F);
    EXPECT_FALSE(mixer->idle());
    renderBeats(*mixer, 12); // the bounce is 0.15 s, under ten beats
    EXPECT_TRUE(mixer->idle());
    EXPECT_EQ(measure::peak(renderBeats(*mixer, 1)), 0.0F);
}

TEST(Mixer, PansEachSoundByWhereItHappened) {
    struct Case {
        float x;
        double lowDb, highDb; // the level of the right channel against the left one
    };
    // The field runs from 315 to 9990 twips; beyond its walls the pan stays at its end.
    const std::array<Case, 5> cases{
        {{315, -400, -60}, {2734, -8.2, -7.2}, {5152.5F, -0.01, 0.01}, {7571, 7.2, 8.2}, {12000, 60, 400}}};
    for (const Case& c : cases) {
        Board b;
        auto mixer = newMixer();
        mixer->hear(listOf({{.kind = Kind::BrickBroken, .x = c.x, .y = 2000}}), b.form);
        const Channels out = split(renderBeats(*mixer, 20));
        const double db =
            10 * std::log10((measure::energy(out.right) + 1e-30) / (measure::energy(out.left) + 1e-30));
        EXPECT_GE(db, c.lowDb) << "x " << c.x;
        EXPECT_LE(db, c.highDb) << "x " << c.x;
    }
}

// Rows are told apart by ear: the higher a brick stood, the higher it rings, a step at a time.
TEST(Mixer, RingsABrickHigherTheHigherItStood) {
    Board b;
    double lastHz = 0;
    for (const float y : {5500.0F, 4000.0F, 2500.0F, 700.0F}) {
        auto mixer = newMixer();
        mixer->hear(listOf({{.kind = Kind::BrickBroken, .x = 5152.5F, .y = y}}), b.form);
        const Channels out = split(renderBeats(*mixer, 20));
        const double hz = measure::roughHz(out.left, sound::SampleRate);
        EXPECT_GT(hz, lastHz * 1.1) << "y " << y;
        lastHz = hz;
    }
}

TEST(Mixer, GivesTheSameSamplesForTheSameEvents) {
    FlightBoard b;
    b.placeBall(3000, 3000);
    std::array<std::vector<float>, 2> runs;
    for (auto& run : runs) {
        auto mixer = newMixer();
        mixer->setBallToneOn(true);
        for (int beat = 0; beat < 40; ++beat) {
            b.placeBall(3000 + 50.0F * static_cast<float>(beat), 3000);
            mixer->hear(listOf({{.kind = static_cast<Kind>(beat % sound::CueCount), .x = 3000, .y = 2000}}),
                        b.form);
            const auto beatOut = renderBeats(*mixer, 1);
            run.insert(run.end(), beatOut.begin(), beatOut.end());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// The worst a beat can bring: every kind of event many times over, again and again while the last
// ones still ring, with the tone on. The limiter keeps every sample below full scale, and nothing
// turns to NaN.
TEST(Mixer, NeverClipsUnderThePileUpOfEveryEvent) {
    FlightBoard b;
    b.placeBall(5152.5F, 3000);
    events::EventList everything;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t k = 0; k < sound::CueCount; ++k) {
            everything.push_back({.kind = static_cast<Kind>(k), .x = 5152.5F, .y = 3000});
        }
    }
    // Between them, the loudest sounds three at a time, so that every voice is busy.
    events::EventList loudest3;
    for (const Kind k : {Kind::Bomb, Kind::LevelComplete, Kind::EndOfGame}) {
        for (int i = 0; i < 3; ++i) {
            loudest3.push_back({.kind = k, .x = 5152.5F, .y = 3000});
        }
    }
    // With the tone the sounds stand lower; without it they are at their loudest.
    for (const bool tone : {true, false}) {
        auto mixer = newMixer();
        mixer->setBallToneOn(tone);
        float loudest = 0;
        for (int beat = 0; beat < 128; ++beat) {
            mixer->hear(beat % 8 == 0 ? everything : loudest3, b.form);
            const auto out = renderBeats(*mixer, 1);
            for (float s : out) {
                ASSERT_FALSE(std::isnan(s));
            }
            loudest = std::max(loudest, measure::peak(out));
        }
        EXPECT_LT(loudest, 1.0F) << (tone ? "with" : "without") << " the tone";
        // Loud: the limiter, not silence, keeps it in range.
        EXPECT_GT(loudest, 0.5F) << (tone ? "with" : "without") << " the tone";
    }
}

TEST(Mixer, SoundOffSilencesWhatIsPlayingAndWhatComes) {
    FlightBoard b;
    auto mixer = newMixer();
    mixer->setBallToneOn(true);
    mixer->hear(listOf({{.kind = Kind::GameOver, .x = 5000, .y = 3000}}), b.form);
    renderBeats(*mixer, 2);
    mixer->setSoundOn(false);
    const auto fading = renderBeats(*mixer, 1);
    // The hush is a fade of a few milliseconds, so the last of the beat is silent already.
    EXPECT_EQ(measure::peak(std::span<const float>(fading).last(2 * BeatFrames / 2)), 0.0F);
    mixer->hear(listOf({{.kind = Kind::BrickBroken, .x = 5000, .y = 3000}}), b.form);
    EXPECT_EQ(measure::peak(renderBeats(*mixer, 4)), 0.0F);
    EXPECT_TRUE(mixer->idle());
}

TEST(BallTone, IsOffByDefaultAndSilentWhenTheBallIsNotInFlight) {
    FlightBoard b;
    b.placeBall(3000, 3000);
    {
        auto mixer = newMixer();
        mixer->hear(listOf({}), b.form);
        EXPECT_EQ(measure::peak(renderBeats(*mixer, 4)), 0.0F);
        EXPECT_TRUE(mixer->idle());
    }
    struct Still {
        const char* why;
        void (*make)(Form1&);
    };
    const std::array<Still, 3> still{{
        {"at rest on the paddle",
         [](Form1& f) {
             f.Ball_Step = {0, 0};
         }},
        {"paused", [](Form1& f) { f.Timer1.Enabled = false; }},
        {"hidden behind a panel", [](Form1& f) { f.CCL.Visible = false; }},
    }};
    for (const Still& s : still) {
        FlightBoard board;
        s.make(board.form);
        EXPECT_FALSE(sound::toneFor(board.form).sounding) << s.why;
        auto mixer = newMixer();
        mixer->setBallToneOn(true);
        mixer->hear(listOf({}), board.form);
        EXPECT_EQ(measure::peak(renderBeats(*mixer, 2)), 0.0F) << s.why;
        EXPECT_TRUE(mixer->idle()) << s.why;
    }
}

// Pan: where the ball is beside the bottom paddle's centre. Pitch: how high it is, two octaves
// from the bottom paddle to the top one.
TEST(BallTone, PansByTheBallBesideThePaddleAndPitchesByItsHeight) {
    struct Case {
        float besideTwips; // the ball's centre right of the paddle's centre
        float height;      // 0 at the bottom paddle's row, 1 at the top one's
        float pan;
        float hz;
    };
    const std::array<Case, 6> cases{{
        {0, 0, 0, 220},
        {-1200, 0.5F, -0.5F, 440},
        {1200, 0.5F, 0.5F, 440},
        {2400, 1, 1, 880},
        {-4000, 0.25F, -1, 311.13F},
        {600, 1.2F, 0.25F, 880}, // above the top paddle's row the pitch stays at its top
    }};
    for (const Case& c : cases) {
        FlightBoard b;
        b.placeBall(b.paddleCentre() + c.besideTwips,
                    b.bottomRow() + (b.topRow() - b.bottomRow()) * c.height);
        const sound::ToneTarget t = sound::toneFor(b.form);
        EXPECT_TRUE(t.sounding);
        EXPECT_NEAR(t.pan, c.pan, 1e-4) << c.besideTwips << ", " << c.height;
        EXPECT_NEAR(t.hz, c.hz, 0.05) << c.besideTwips << ", " << c.height;

        // And the mixer plays it so: the channels' balance and the pitch a meter reads.
        auto mixer = newMixer();
        mixer->setBallToneOn(true);
        mixer->hear(listOf({}), b.form);
        renderBeats(*mixer, 4);
        const Channels out = split(renderBeats(*mixer, 4));
        const double balance = (measure::energy(out.right) - measure::energy(out.left)) /
                               (measure::energy(out.right) + measure::energy(out.left));
        EXPECT_NEAR(balance, std::sin(c.pan * std::numbers::pi / 2), 0.01) << c.besideTwips;
        const auto& louder = measure::energy(out.right) > measure::energy(out.left) ? out.right : out.left;
        // The overtones lift the meter's reading by 2.5 per cent.
        EXPECT_NEAR(measure::roughHz(louder, sound::SampleRate), c.hz * 1.025, c.hz * 0.015) << c.height;
    }
}

// The tone steered anew every beat glides there sample by sample: no step in level or pitch
// that a listener hears as zipper noise.
TEST(BallTone, GlidesWithoutStepsWhenSteeredEveryBeat) {
    FlightBoard b;
    auto mixer = newMixer();
    mixer->setBallToneOn(true);
    std::vector<float> out;
    for (int beat = 0; beat < 64; ++beat) {
        // A zigzag far faster than a ball moves: hard left to right and low to high each beat.
        const bool odd = beat % 2 == 1;
        b.placeBall(b.paddleCentre() + (odd ? 3000.0F : -3000.0F), odd ? b.topRow() : b.bottomRow());
        mixer->hear(listOf({}), b.form);
        const auto beatOut = renderBeats(*mixer, 1);
        out.insert(out.end(), beatOut.begin(), beatOut.end());
    }
    // A sine of amplitude a at f moves at most 2 pi f a / rate per sample; the overtones add a little.
    const float bound = 2 * std::numbers::pi_v<float> * 880 * sound::tone::Level * 1.3F / sound::SampleRate;
    for (std::size_t n = 2; n < out.size(); ++n) {
        ASSERT_LE(std::abs(out[n] - out[n - 2]), bound) << "frame " << n / 2;
    }
}
