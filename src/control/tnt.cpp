// The TNT bombs: F5 drops one where the ball is; the third sets all three off.

#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"

// Fills the first hidden place in TNT_Img, so bombs are taken in index order: with bombs 0 and 1
// waiting, this call places bomb 2 and detonates before it returns.
void Form1::dropBomb() {
    for (auto& bomb : TNT_Img) {
        if (!bomb.Visible) {
            bomb.Left = CCL.Left;
            bomb.Top = CCL.Top;
            bomb.Visible = true;
            // Without this stop, one call would fill every free place and set all three off at
            // once.
            break;
        }
    }
    if (TNT_Img[0].Visible && TNT_Img[1].Visible && TNT_Img[2].Visible) {
        TnT_Process();
    }
}

void Form1::TnT_Process() {
    for (auto& bomb : TNT_Img) {
        const float bx = bomb.Left;
        const float by = bomb.Top;
        const float left = bx - rules::BombReach;
        const float right = bx + rules::BombReach;
        const float up = by - rules::BombReach;
        const float down = by + rules::BombReach;
        // Only the Left and Top corners are compared, so sizes play no part; each of the four
        // tests covers one quarter around the bomb's corner.
        for (auto& brick : Obj) {
            const float x = brick.Left;
            const float y = brick.Top;
            if (left < x && x < bx && up < y && y < by) {
                brick.Visible = false;
            }
            if (bx < x && x < right && up < y && y < by) {
                brick.Visible = false;
            }
            if (left < x && x < bx && by < y && y < down) {
                brick.Visible = false;
            }
            if (bx < x && x < right && by < y && y < down) {
                brick.Visible = false;
            }
        }
        // Hiding the bomb frees its place for dropBomb; events::Reader needs this and the disabled
        // TnT label to name a detonation.
        bomb.Visible = false;
        Magics[powers::TnT].Enabled = false;
    }
}
