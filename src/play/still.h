#pragma once

#include "board/form1.h"

// A still board: the enabled ticks can change nothing on it but what they read from the clock,
// the random generator's seed (Randomize) and Last_Sec(1), and they draw no number. However
// many beats then come, the board after them is the board after the last one alone, run with
// that beat's clock: a window may let the beats rest and run that one beat when an event comes.
namespace still {

bool holds(const Form1& board);

} // namespace still
