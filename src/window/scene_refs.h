/*
 * Turns a control and index known only at run time into the typed member of one or more boards,
 * through a single switch. The caller's function is instantiated for each object type and has to
 * return the same type for all of them, since the return type is deduced across every case.
 */
#pragma once

#include "board/design.h"
#include "board/form1.h"

// Calls fn with the object that ref names, taken from every board given, so that the same
// object of a live board and of its last drawn copy can be compared in one call.
template <class Fn, class... Boards> decltype(auto) visitObject(SceneRef ref, Fn&& fn, Boards&... boards) {
    // Only the array members read the index, and nothing checks it here: the caller keeps it below
    // the array's length. Single objects ignore it.
    const std::size_t i = ref.index;
    switch (ref.control) {
    case Ctl::GScreen:
        return fn(boards.GScreen...);
    case Ctl::Shape1:
        return fn(boards.Shape1...);
    case Ctl::Shape2:
        return fn(boards.Shape2...);
    case Ctl::Shape3:
        return fn(boards.Shape3...);
    case Ctl::Shape4:
        return fn(boards.Shape4...);
    case Ctl::CCL:
        return fn(boards.CCL...);
    case Ctl::Line1:
        return fn(boards.Line1...);
    case Ctl::plate:
        // The pack expands to one argument a board, in the order given: index 2 with a live board
        // and its drawn copy calls fn(live.plate[2], drawn.plate[2]).
        return fn(boards.plate[i]...);
    case Ctl::Obj:
        return fn(boards.Obj[i]...);
    case Ctl::ImgPrize:
        return fn(boards.ImgPrize[i]...);
    case Ctl::TNT_Img:
        return fn(boards.TNT_Img[i]...);
    case Ctl::Label2:
        return fn(boards.Label2...);
    case Ctl::Label3:
        return fn(boards.Label3...);
    case Ctl::Label4:
        return fn(boards.Label4...);
    case Ctl::Label5:
        return fn(boards.Label5...);
    case Ctl::Label7:
        return fn(boards.Label7...);
    case Ctl::Cmd_exitlb:
        return fn(boards.Cmd_exitlb...);
    case Ctl::Magics:
        return fn(boards.Magics[i]...);
    case Ctl::Powers:
        return fn(boards.Powers...);
    case Ctl::Difficult_fm:
        return fn(boards.Difficult_fm...);
    case Ctl::G_over_fm:
        return fn(boards.G_over_fm...);
    case Ctl::Complete_fm:
        return fn(boards.Complete_fm...);
    case Ctl::Options:
        return fn(boards.Options[i]...);
    case Ctl::Cmd_Start:
        return fn(boards.Cmd_Start...);
    case Ctl::Command2:
        return fn(boards.Command2...);
    case Ctl::Command3:
        return fn(boards.Command3...);
    case Ctl::Cmdlevel:
        return fn(boards.Cmdlevel...);
    case Ctl::VB_Replay:
        return fn(boards.VB_Replay...);
    case Ctl::Cmd_Menu:
        return fn(boards.Cmd_Menu...);
    case Ctl::VB_Exit2:
        return fn(boards.VB_Exit2...);
    }
    // Reached by a control that has no case above, and fn then receives GScreen, so a new control
    // needs its own case.
    return fn(boards.GScreen...);
}
