#include "play/still.h"

#include "board/powers.h"
#include "play/contacts.h"

#include <algorithm>

namespace still {

namespace {

// The ball and paddle tick: no arrow held, so the paddles stay and are black; the ball does
// not move and has been seated where it is; the side labels show the lives and score; no life
// is lost and none is missing.
bool ballTickIsStill(const Form1& b) {
    const bool paddlesStill =
        b.Key_Hold != -1 && b.plate[0].BackColor == colours::Black && b.plate[1].BackColor == colours::Black;
    const bool ballStill = b.Ball_Step[0] == 0 && b.Ball_Step[1] == 0 && b.CCL.Left == b.Ball_X &&
                           b.CCL.Top == b.Ball_Y && b.Ball_Prev[0] == b.CCL.Left &&
                           b.Ball_Prev[1] == b.CCL.Top;
    const bool shown = b.showsLivesAndScore();
    const bool kept = b.Lives != 0 && !contacts::pastLossMargin(b.CCL, contacts::fieldOf(b.GScreen));
    return paddlesStill && ballStill && shown && kept;
}

// The prize and power tick: no prize falls (only a shown one can be caught) and no power runs.
bool prizeTickIsStill(const Form1& b) {
    return std::none_of(b.ImgPrize.begin(), b.ImgPrize.end(), [](const Image& p) { return p.Visible; }) &&
           std::none_of(b.Power_On.begin(), b.Power_On.end(),
                        [](std::uint8_t on) { return on == powers::On; });
}

} // namespace

bool holds(const Form1& board) {
    // The clock tick moves the play clock and the bricks' time: a board that shows time is never still.
    if (board.Timer2.Enabled || !(board.Timer1.Enabled || board.Timer3.Enabled)) {
        return false;
    }
    return (!board.Timer1.Enabled || ballTickIsStill(board)) &&
           (!board.Timer3.Enabled || prizeTickIsStill(board));
}

} // namespace still
