/*
 * Assembles the board window and runs its cycle. Input handlers are bracketed by beforeInput() and
 * sync(), while timer ticks come through beat(); both paths bring the widgets to the scene, pass
 * through afterSync() and then let the event feed run. The parts are built from one another, so
 * their declaration order in the class matters.
 */
#include "window/board_window.h"

#include "board/members.h"
#include "play/still.h"
#include "window/board_accessible.h"
#include "window/board_input.h"
#include "window/scene_widgets.h"

#include <QAccessible>
#include <QCloseEvent>

namespace {

// Lets Form_Load run inside the initializer list, so the widgets, menu and scene built after form_
// start from a loaded form.
Form1& loaded(Form1& form) {
    form.Form_Load();
    return form;
}

constexpr Qt::WindowFlags Flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

BoardWindow::BoardWindow(Form1& form, Platform& platform)
    : QMainWindow(nullptr, Flags), form_(loaded(form)), platform_(platform), widgets_(*this),
      menu_(*this, form_, aroundHandler()), options_(*menuBar()), scene_(*this, form_, widgets_, menu_),
      painter_(scene_, pictures_), labelButtons_(form_, scene_, widgets_.surface(), aroundHandler()),
      focus_(*this, form_, widgets_, [this] { return focusNextPrevChild(true); }),
      gameKeys_(*this, form_, aroundHandler()) {
    gameKeys_.alsoTriggers(options_.sound());
    widgets_.surface().setContentPainter(
        [this](QPainter& p, const QRect& exposed) { painter_.paintClient(p, exposed); });
    scene::forEachObject([&](const auto& entry) {
        if constexpr (std::is_same_v<EntryElement<decltype(entry)>, Frame>) {
            for (std::uint8_t i = 0; i < scene::elementCount(entry.control); ++i) {
                auto* frame = static_cast<FrameWidget*>(widgetOf({entry.control, i}));
                frame->setContentPainter([this, control = entry.control](QPainter& p, const QRect& exposed) {
                    painter_.paintInside(p, control, exposed);
                });
            }
        }
    });
    wireInput(widgets_, form_, aroundHandler());
    // A full sync, since nothing has been applied to the widgets yet and the menu's actions are
    // still blank. The size is fixed only afterwards, because the hint takes in the menu bar.
    syncAll(true);
    setFixedSize(sizeHint());
    widgetOf({Ctl::Cmd_Start})->setFocus(Qt::OtherFocusReason);
    ready_ = true;
}

void BoardWindow::beat() {
    // Every handler syncs as it returns, and a message box syncs before it waits, so only the
    // ticks can have changed the scene since the last sync.
    const tick_writes::Table& writes =
        tick_writes::ofBeat(form_.Timer1.Enabled, form_.Timer2.Enabled, form_.Timer3.Enabled);
    form_.Beat();
    scene_.syncAfterBeat(writes);
    afterSync();
    events_.after();
}

// Every event ends here or in beat(), so the players of events hear them from here.
void BoardWindow::sync() {
    syncAll(false);
    events_.after();
}

void BoardWindow::beforeInput() {
    // Only a resting board can owe a beat; otherwise the handler runs straight away.
    if (still_ && catchUp_) {
        catchUp_();
    }
}

void BoardWindow::syncAll(bool all) {
    scene_.sync(all);
    afterSync();
}

// Activity is read once, so renewShown() and announce() either both run or both do not. The focus
// settles between them, and the beats are weighed last, on the synced scene.
void BoardWindow::afterSync() {
    const bool accessible = QAccessible::isActive();
    if (accessible) {
        board_accessible::renewShown(*this, QAccessible::updateAccessibility);
    }
    focus_.settle();
    if (accessible) {
        board_accessible::announce(*this, QAccessible::updateAccessibility);
    }
    weighBeats();
}

// Weighs at once: turning rest off on a still board with a timer enabled asks for beats again
// without waiting for a sync.
void BoardWindow::restWhenStill(bool rest) {
    restsWhenStill_ = rest;
    weighBeats();
}

// Callbacks hear only of turns. If Timer1 runs and the board becomes still with rest on, `wanted`
// goes from true to false, beatsWanted_(false) is called, then rests_(). The constructor's own
// sync weighs before a callback can be set, so a new listener has to read wantsBeats() for the
// current state.
void BoardWindow::weighBeats() {
    const bool wasStill = still_;
    still_ = restsWhenStill_ && still::holds(form_);
    const bool wanted = (form_.Timer1.Enabled || form_.Timer2.Enabled || form_.Timer3.Enabled) && !still_;
    if (wanted != wantsBeats_) {
        wantsBeats_ = wanted;
        if (beatsWanted_) {
            beatsWanted_(wanted);
        }
    }
    if (still_ && !wasStill && rests_) {
        rests_();
    }
}

QWidget* BoardWindow::clientArea() const {
    return widgets_.clientArea();
}

void BoardWindow::showEvent(QShowEvent* event) {
    placement_.shown(*this);
    QMainWindow::showEvent(event);
}

void BoardWindow::changeEvent(QEvent* event) {
    placement_.changed(*this, *event);
    QMainWindow::changeEvent(event);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // The close box ends the program the way the game's own exits do.
    event->ignore();
    // With the event ignored, Qt leaves the window open, and what follows is up to the platform's
    // End().
    platform_.End();
}
