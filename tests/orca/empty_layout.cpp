// The game as players run it, but for one thing: the moment play begins, every brick of the
// level is taken away, so that the brick tick finds the layout cleared and the level ends at
// once. The Orca test hears the level's end through it without playing the level out.

#include "board/form1.h"
#include "window/game_main.h"

int main(int argc, char* argv[]) {
    return runGame(argc, argv, [](Form1& board) {
        // The brick tick runs only in play, so the difficulty panel and the first level's rest
        // are as they always are.
        if (board.Timer2.Enabled) {
            for (PushButton& brick : board.Obj) {
                brick.Visible = false;
            }
        }
    });
}
