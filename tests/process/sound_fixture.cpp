// The game as players run it, with a board set out so that every kind of event the sound plays
// comes within seconds rather than by the clock's chance, each at a beat of its own:
//   - in the first game's flight, every power's label but Wide Plate's is made ready and a prize
//     falls past the bottom paddle at the left; a little later another falls onto the resting
//     paddle (and readies Wide Plate); later still the ball is served down onto the paddle;
//   - once Strong Plate runs, the ball is served up towards the top edge at the left, away from
//     the top paddle, and it is never faster than the loss margin, so that it meets the edge
//     rather than passing the edge and the margin in one beat and being lost;
//   - once Strong Plate has run its seconds out, a ball in flight drops below the field, so that
//     the three lives go in three launches and game over follows;
//   - after game over, every level's bricks are taken away while the ball rests, and the prizes
//     under them too, so that each launch finishes the level alone, and Next Level walks through
//     the levels to "End of game".
// It changes the board only here, never in the game.

#include "board/form1.h"
#include "board/powers.h"
#include "play/contacts.h"
#include "window/game_main.h"

#include <cstdint>

namespace {

// Beats of flight, at 64 a second, before each part of the first game's set-out.
constexpr int PrizeLostAt = 20;
constexpr int PrizeCaughtAt = 100;
constexpr int ServeAt = 180;
// Twips above the paddle where a prize starts to fall, and where the ball is served from: near,
// so that it meets the paddle close to the centre.
constexpr float DropHeight = 300;
constexpr float ServeHeight = 120;
// Twips a beat that the ball may rise or fall while the edges are walls: below the game's margin
// beyond an edge, so that a beat past an edge is never also a beat past the margin.
constexpr auto EdgeSafeStep = static_cast<std::int16_t>(contacts::LossMargin - 5);
// Twips below the top edge where the ball is served from towards it.
constexpr float EdgeServeDepth = 150;

class Fixture {
public:
    void operator()(Form1& board) {
        const bool inFlight = board.Timer1.Enabled && board.Ball_Step[0] != 0 && board.Ball_Step[1] != 0;
        if (over_) {
            emptyWhileResting(board);
            return;
        }
        if (!inFlight) {
            return;
        }
        ++flight_;
        if (board.Power_On[powers::StrongPlate] == powers::On) {
            if (!edgeServed_) {
                // Above the bricks and left of the centred paddles, rising: the edge comes in beats.
                edgeServed_ = true;
                board.Ball_X = board.GScreen.Left + board.GScreen.Width / 8;
                board.Ball_Y = board.GScreen.Top + EdgeServeDepth;
                board.Ball_Step[1] = EdgeSafeStep;
            }
            std::int16_t& rise = board.Ball_Step[1];
            if (rise > EdgeSafeStep) {
                rise = EdgeSafeStep;
            } else if (rise < -EdgeSafeStep) {
                rise = -EdgeSafeStep;
            }
        }
        if (flight_ == PrizeLostAt) {
            for (std::size_t k = powers::StrongPlate; k < board.Magics.size(); ++k) {
                board.Magics[k].Enabled = true;
            }
            Image& lost = board.ImgPrize[1];
            lost.Left = board.GScreen.Left + board.GScreen.Width / 8;
            lost.Top = board.plate[0].Top - lost.Height - DropHeight;
            lost.Visible = true;
        } else if (flight_ == PrizeCaughtAt) {
            Image& caught = board.ImgPrize[0];
            caught.Left = centreOfPaddle(board) - caught.Width / 2;
            caught.Top = board.plate[0].Top - caught.Height - DropHeight;
            caught.Visible = true;
        } else if (flight_ == ServeAt) {
            board.Ball_X = centreOfPaddle(board) - board.CCL.Width / 2;
            board.Ball_Y = board.plate[0].Top - board.CCL.Height - ServeHeight;
            if (board.Ball_Step[1] > 0) {
                board.Ball_Step[1] = static_cast<std::int16_t>(-board.Ball_Step[1]);
            }
        } else if (flight_ > ServeAt && strongPlateRanOut(board)) {
            // No beat comes while the game-over panel shows: the last life's drop is the sign.
            over_ = board.Lives == 1;
            board.Ball_Y = board.GScreen.Top + board.GScreen.Height + board.CCL.Height * 4;
        }
    }

private:
    static float centreOfPaddle(const Form1& board) { return board.plate[0].Left + board.plate[0].Width / 2; }

    static bool strongPlateRanOut(const Form1& board) {
        return board.Power_Time[powers::StrongPlate] == 0 &&
               board.Power_On[powers::StrongPlate] == powers::Off &&
               board.Power_On[powers::SuperBall] == powers::Off;
    }

    // At rest, not in the brick tick's beat: the level's end then comes at the launch. A prize
    // shows where its brick was, so away from every brick none shows.
    static void emptyWhileResting(Form1& board) {
        if (board.Timer2.Enabled || board.Difficult_fm.Visible || board.Complete_fm.Visible ||
            board.G_over_fm.Visible) {
            return;
        }
        for (PushButton& brick : board.Obj) {
            brick.Visible = false;
        }
        for (Image& prize : board.ImgPrize) {
            prize.Top = board.GScreen.Top - board.GScreen.Height;
        }
    }

    int flight_ = 0; // beats of flight in the first game
    bool over_ = false;
    bool edgeServed_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    Fixture fixture;
    return runGame(argc, argv, [&fixture](Form1& board) { fixture(board); });
}
