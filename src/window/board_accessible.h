#pragma once

#include <functional>

class BoardWindow;
class QAccessibleEvent;

// What a screen reader learns of the board. The painted labels have no widget of their own, so
// the surface and the Powers frame answer for them with the scene the window shows: each label is
// a child of its container, the Exit label a button whose Press clicks it. The option buttons are
// radio buttons whose actions choose through the game, as a click does.
namespace board_accessible {

// Puts the board's answers in place of the toolkit's; once is enough, more is harmless.
void install();

using Sender = std::function<void(QAccessibleEvent*)>;
// Tells the clients what changed in the painted labels since the last call: names, enabled
// state, visibility and place. Only worth calling while accessibility is active.
void announce(const BoardWindow& window, const Sender& send);

} // namespace board_accessible
