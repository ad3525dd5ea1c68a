#pragma once

#include "board/design.h"
#include "board/form1.h"
#include "window/board_focus.h"
#include "window/board_menu.h"
#include "window/board_speech.h"
#include "window/board_widgets.h"
#include "window/event_feed.h"
#include "window/game_key_filter.h"
#include "window/label_buttons.h"
#include "window/options_menu.h"
#include "window/scene_art.h"
#include "window/scene_painter.h"
#include "window/scene_sync.h"
#include "window/window_placement.h"

#include <QMainWindow>
#include <QMargins>
#include <QRegion>

#include <functional>

// The board window. It draws the game's scene and hands the player's input to the game's
// handlers; after every event it brings the widgets to the scene, in that one direction. It owns
// the parts that do each and wires them together.
class BoardWindow : public QMainWindow {
    Q_OBJECT
public:
    // Runs the form's Load, builds a widget for every windowed object and syncs; the close box
    // ends the program through the platform.
    BoardWindow(Form1& form, Platform& platform);

    void beat(); // one beat of the game's timers, then the sync of what they may have written
    void sync(); // applies what changed in the scene since the last sync
    // Whether a beat can change anything, as of the last sync: a timer is enabled and the board
    // is not still (play/still.h). `changed` is told each time that turns, so the beats can stop.
    bool wantsBeats() const { return wantsBeats_; }
    void onBeatsWanted(std::function<void(bool)> changed) { beatsWanted_ = std::move(changed); }
    // Whether the beats rest on a still board: a timer runs, but its beats would change nothing
    // the clock did not tell. Before the next event reaches the game, `catchUp` runs the last beat
    // that came due meanwhile (from the beat clock, on its time), so the event meets the board the
    // beats would have left. Off, every beat is wanted while a timer runs.
    bool resting() const { return still_; }
    void onCatchUp(std::function<void()> catchUp) { catchUp_ = std::move(catchUp); }
    // Told each time the board comes to rest: the beats it owes start from then.
    void onRest(std::function<void()> rests) { rests_ = std::move(rests); }
    void restWhenStill(bool rest);
    void beforeInput(); // runs before every handler of the game's
    // The game's focus request; it takes effect at the end of the next sync, once the button's
    // panel is shown.
    void focusButton(const PushButton& button) { focus_.request(button); }
    // A painted label that the clickables table makes a button, pressed and, a moment later,
    // released where it lies, as a mouse clicks it; for the accessibility clients, whose Press
    // has no mouse.
    void pressLabel(SceneRef label) { labelButtons_.press(label); }
    void pressExitLabel() { pressLabel({Ctl::Cmd_exitlb}); }

    // For tests and benchmarks: the widget of a windowed object, the client area, the painted
    // text of a windowless label (in its container's pixels), and what the last sync asked to
    // repaint (in client pixels; empty when nothing changed).
    QWidget* widgetOf(SceneRef ref) const { return widgets_.widgetOf(ref); }
    QWidget* clientArea() const;
    QRectF labelTextRect(SceneRef label) const { return scene_.labelTextRect(label); }
    const QRegion& lastRepaint() const { return scene_.lastRepaint(); }
    // The scene as the widgets and the painting show it, as of the last sync.
    const Form1& shownScene() const { return scene_.shown(); }
    // Whether the window is whole: loaded, built and synced once. Until then only its widgets
    // may be asked for, as they are made.
    bool ready() const { return ready_; }
    // What happened in the game, for sound and speech to play: see window/event_feed.h.
    EventFeed& eventFeed() { return events_; }
    // Sound and Ball Tone, for the sound to follow.
    OptionsMenu& options() { return options_; }
    const OptionsMenu& options() const { return options_; }

    // Where a client area goes so that the whole window, frame and all, is centred on the screen.
    static QRect centredClient(QSize client, QMargins frame, const QRect& screen) {
        return ::centredClient(client, frame, screen);
    }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void syncAll(bool all);
    void afterSync();
    void weighBeats(); // whether a beat can change anything: told to beatsWanted_ when it turns
    AroundHandler aroundHandler() {
        return {[this] { beforeInput(); }, [this] { sync(); }};
    }

    bool ready_ = false; // first, so that it is false from the first widget made
    Form1& form_;
    Platform& platform_;
    // Decoded on a worker thread from here on, while the widgets are built.
    art::Pictures pictures_{clientPixels()};
    BoardWidgets widgets_;
    BoardMenu menu_;
    OptionsMenu options_; // after File in the menu bar
    SceneSync scene_;
    ScenePainter painter_;
    LabelButtons labelButtons_;
    BoardFocus focus_;
    WindowPlacement placement_;
    GameKeyFilter gameKeys_;
    EventFeed events_{form_};
    bool wantsBeats_ = true;
    std::function<void(bool)> beatsWanted_;
    bool still_ = false;
    bool restsWhenStill_ = true;
    std::function<void()> catchUp_;
    std::function<void()> rests_;
    BoardSpeech speech_{*this}; // after the feed it listens to
};
