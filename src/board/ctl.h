#pragma once

#include <cstdint>

// The board's scene objects in declaration order, each name written once: X(name) for each. Ctl
// below and the scene table (board/members.h) are made from this list, so that an object's Ctl,
// its name and its member cannot part. A new scene object is declared in Form1Members
// (board/form1.h) and listed here at the same place.
// clang-format off
#define TWINBREAK_SCENE_OBJECTS(X) \
    X(GScreen) \
    X(Shape1) \
    X(Shape2) \
    X(Shape3) \
    X(Shape4) \
    X(CCL) \
    X(Line1) \
    X(plate) \
    X(Obj) \
    X(ImgPrize) \
    X(TNT_Img) \
    X(Label2) \
    X(Label3) \
    X(Label4) \
    X(Label5) \
    X(Label7) \
    X(Cmd_exitlb) \
    X(Magics) \
    X(Powers) \
    X(Difficult_fm) \
    X(G_over_fm) \
    X(Complete_fm) \
    X(Options) \
    X(Cmd_Start) \
    X(Command2) \
    X(Command3) \
    X(Cmdlevel) \
    X(VB_Replay) \
    X(Cmd_Menu) \
    X(VB_Exit2)
// clang-format on

// Names every scene object of the board, so that the design's stacking, containment and tab
// order can be written down as data. An array element is its array's name and an index.
enum class Ctl : std::uint8_t {
#define TWINBREAK_CTL(name) name,
    TWINBREAK_SCENE_OBJECTS(TWINBREAK_CTL)
#undef TWINBREAK_CTL
};

struct SceneRef {
    Ctl control;
    std::uint8_t index = 0;

    bool operator==(const SceneRef&) const = default;
};
