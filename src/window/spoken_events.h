#pragma once

#include "board/form1.h"
#include "events/game_events.h"

#include <string>

// What a screen reader says when something happens in the game: a lost life and the lives left,
// game over, a finished level, the next level, a caught prize and its key, a power that runs out,
// pause and resume, and the end of the game. Bounces, bricks and falling prizes go unsaid: they
// come many a second, and a player hears them as sounds.
namespace spoken_events {

// The line for one read of the events, each event's words in the order read; empty when none of
// them is said. The board gives the captions, as the screen shows them.
std::string lineFor(const events::EventList& happened, const Form1& board);

} // namespace spoken_events
