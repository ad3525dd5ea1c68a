#pragma once

#include "board/design.h"
#include "board/form1.h"
#include "fake_platform.h"
#include "window/board_window.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

// The fake platform, able to watch the game's message boxes and to pass its focus requests on.
struct WatchingPlatform : FakePlatform {
    std::function<void()> onMessage;
    std::function<void(const PushButton&)> onFocus;

    void MsgBox(const std::string& text, const std::string& title) override {
        FakePlatform::MsgBox(text, title);
        if (onMessage) {
            onMessage();
        }
    }
    void SetFocus(const PushButton& button) override {
        FakePlatform::SetFocus(button);
        if (onFocus) {
            onFocus(button);
        }
    }
};

// A board in its window, shown on the offscreen platform.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        platform.onFocus = [this](const PushButton& button) { window.focusButton(button); };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget* widget(Ctl control, std::uint8_t index = 0) const { return window.widgetOf({control, index}); }
    // The client area as a player sees it: the window's surface with every widget on it.
    QImage grab() const { return window.clientArea()->grab().toImage(); }
    static unsigned rgb(const QImage& image, QPoint at) { return image.pixel(at) & 0xFFFFFFU; }

    void activate() {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Past the difficulty panel: the bricks up and the ball at rest on the paddle.
    void startGame() {
        form.chooseOption(0);
        form.Cmd_Start_Click();
        window.sync();
    }
    // On to the level-complete panel: the brick tick finds no brick standing.
    void completeLevel() {
        startGame();
        for (auto& brick : form.Obj) {
            brick.Visible = false;
        }
        form.Timer2.Enabled = true;
        window.beat();
    }

    WatchingPlatform platform;
    Form1 form{platform};
    BoardWindow window{form, platform};
};
