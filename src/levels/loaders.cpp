// The loaders put a level's layout onto the board; they move bricks and never resize them.

#include "board/form1.h"
#include "levels/layouts.h"

void Form1::loadLayout(int level) {
    const auto k = static_cast<std::size_t>(level);
    for (std::size_t i = 0; i < Obj.size(); ++i) {
        const levels::Place place = levels::templatePlace(level, i);
        Lay_Top[i][k] = place.Top;
        Lay_Left[i][k] = place.Left;
        Obj[i].Left = Lay_Left[i][k];
        Obj[i].Top = Lay_Top[i][k];
        Obj[i].Visible = true;
    }
}

void Form1::Lvl_1() {
    loadLayout(1);
}
void Form1::Lvl_2() {
    loadLayout(2);
}
void Form1::Lvl_3() {
    loadLayout(3);
}
void Form1::Lvl_4() {
    loadLayout(4);
}
void Form1::Lvl_5() {
    loadLayout(5);
}
void Form1::Lvl_6() {
    loadLayout(6);
}
void Form1::Lvl_7() {
    loadLayout(7);
}
