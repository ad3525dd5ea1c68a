// The game's sound in its window: SDL's dummy driver stands for a device that plays to nowhere,
// and a driver that does not exist for a machine without sound.

#include "board/rules.h"
#include "device_helpers.h"
#include "replay/state_hash.h"
#include "window/game_sound.h"
#include "window_fixture.h"

#include <QAction>
#include <QTemporaryDir>

namespace {

using namespace std::string_literals;

class GameSoundTest : public WindowTest {
protected:
    // Start, and Ctrl once the ball tick has seen the ball at rest: the launch sounds.
    void launch() {
        startGame();
        beats(8);
        form.Form_KeyDown(keys::KeyCtrl, keys::CtrlOnly);
        form.Form_KeyUp(keys::KeyCtrl, 0);
        window.sync();
        beats(8);
    }
    void beats(int count) {
        for (int i = 0; i < count; ++i) {
            window.beat();
        }
    }
};

TEST_F(GameSoundTest, OpensTheDeviceAtTheFirstSoundAndStopsListeningOnceSwitchedOff) {
    ScopedEnvironment dummy({{"SDL_AUDIODRIVER"s, "dummy"s}});
    GameSound sound(window.eventFeed(), true);
    sound.follow(window.options());
    EXPECT_TRUE(window.eventFeed().listened());
    ASSERT_TRUE(eventually([&] { return sound.ready(); }));
    beats(64); // the difficulty panel: nothing sounds, and no device is asked for
    EXPECT_EQ(sound.output().state(), audio::Output::State::Closed);

    launch();
    ASSERT_TRUE(eventually([&] { return sound.output().state() == audio::Output::State::Open; }));
    EXPECT_STREQ(sound.output().driver(), "dummy");

    window.options().sound().trigger();
    EXPECT_FALSE(sound.soundOn());
    // What sounds fades, and then the sound no longer hears the game.
    ASSERT_TRUE(eventually([&] {
        window.beat();
        return !window.eventFeed().listened();
    }));
    window.options().sound().trigger();
    EXPECT_TRUE(sound.soundOn());
    EXPECT_TRUE(window.eventFeed().listened());
}

TEST_F(GameSoundTest, MutedItListensToNothingAndOpensNoDevice) {
    ScopedEnvironment dummy({{"SDL_AUDIODRIVER"s, "dummy"s}});
    window.options().sound().setChecked(false);
    GameSound sound(window.eventFeed(), false);
    sound.follow(window.options());
    launch();
    beats(128);
    EXPECT_FALSE(sound.ready()) << "muted, the sounds are not even made";
    EXPECT_FALSE(window.eventFeed().listened());
    EXPECT_EQ(sound.output().state(), audio::Output::State::Closed);
}

TEST_F(GameSoundTest, WithoutSoundTheGamePlaysAsItWouldSilent) {
    QTemporaryDir dir;
    ScopedEnvironment none({{"SDL_AUDIODRIVER"s, "none"s}});
    CapturedStderr err(dir.filePath(QStringLiteral("stderr")).toStdString());
    WatchingPlatform silentPlatform;
    Form1 silent(silentPlatform);
    BoardWindow silentWindow(silent, silentPlatform);
    {
        GameSound sound(window.eventFeed(), true);
        sound.follow(window.options());
        ASSERT_TRUE(eventually([&] { return sound.ready(); }));
        for (BoardWindow* w : {&window, &silentWindow}) {
            Form1& f = w == &window ? form : silent;
            f.chooseOption(0);
            f.Cmd_Start_Click();
            for (int i = 0; i < 8; ++i) {
                w->beat();
            }
            f.Form_KeyDown(keys::KeyCtrl, keys::CtrlOnly);
            w->sync();
        }
        for (int i = 0; i < 640; ++i) {
            window.beat();
            silentWindow.beat();
        }
        ASSERT_TRUE(form.Timer1.Enabled) << "the ball is in play";
        ASSERT_TRUE(eventually([&] { return sound.output().state() == audio::Output::State::Failed; }));
        for (int i = 0; i < 640; ++i) {
            window.beat();
            silentWindow.beat();
        }
    }
    EXPECT_EQ(StateHash::of(form), StateHash::of(silent));
    EXPECT_EQ(err.lines().size(), 1U);
}

} // namespace
