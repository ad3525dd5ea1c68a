#pragma once

#include "board/design.h"

#include <functional>
#include <string_view>

class BoardWindow;
class QAccessibleEvent;
class QWidget;

// What a screen reader hears of the board. The widgets are named here. The painted labels have
// no widget of their own, so the client area and the frames answer for them with the scene the
// window shows: each label is a child of its container, and a label that the clickables table
// makes a button is a button whose Press clicks it. The option buttons are radio buttons whose
// actions choose through the game, as a click does.
namespace board_accessible {

// Puts the board's answers in place of the toolkit's; once is enough, more is harmless.
void install();

// The client area's name.
void nameClientArea(QWidget& clientArea);
// A windowed object's name: its caption, without the blanks that centre it on screen, or for an
// object without one, what it is. The window calls it whenever the caption may have changed.
void nameWidget(QWidget& widget, SceneRef ref, std::string_view caption);

using Sender = std::function<void(QAccessibleEvent*)>;
// Tells the clients of the widgets that showed since the last call, as new objects: a client that
// first read one hidden would keep it hidden, since the toolkit tells only that it shows. Called
// after the widgets are synced and before the focus moves, so that the focus goes to the new one.
void renewShown(const BoardWindow& window, const Sender& send);
// Tells the clients what changed in the painted labels since the last call: names, enabled
// state, visibility and place. Only worth calling while accessibility is active.
void announce(const BoardWindow& window, const Sender& send);

} // namespace board_accessible
