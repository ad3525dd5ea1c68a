#pragma once

#include "window/board_input.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

class Form1;
class QAction;
class QKeyEvent;
class QWidget;

// The window's keys as the game reads them: Windows virtual-key codes and the Shift set.
namespace keys {

// The virtual-key code of a Qt key; keypad digits are the numeric pad's own codes.
std::int16_t virtualKey(int qtKey, bool keypad);
// The Shift set the game is given: a modifier key counts itself while it goes down, and not once
// it has come up, whatever the platform reports.
std::int16_t shiftSet(int qtKey, bool shift, bool ctrl, bool alt, bool press);

} // namespace keys

// An application filter that hands every key of the board window to the game before the focused
// widget, which then handles it as usual. The form turns KeyPreview on at load and never off, so
// the filter always does so and does not read it.
class GameKeyFilter : public QObject {
    Q_OBJECT
public:
    // Each key reaches the game within `around`: the owed beat before it, the sync after.
    GameKeyFilter(QWidget& window, Form1& form, AroundHandler around);
    // While a key is down, tells the game that it came up; for when the window loses the keyboard.
    void releaseHeldKeys();
    // An action whose shortcut is a key the game hears too: a press of it (not a repeat) triggers
    // the action once the game has heard it. The action's own shortcut context must keep Qt from
    // taking the key first, as Qt::WidgetShortcut on a menu's action does.
    void alsoTriggers(QAction& action) { shared_.push_back(&action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isFirstReceiver(const QObject* watched) const;
    void deliver(const QKeyEvent& key);

    QWidget& window_;
    Form1& form_;
    AroundHandler around_;
    std::vector<std::int16_t> held_; // keys the game has seen go down and not yet up
    std::vector<QAction*> shared_;   // see alsoTriggers
};
