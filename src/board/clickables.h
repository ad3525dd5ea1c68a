#pragma once

#include "board/design.h"
#include "board/form1.h"
#include "board/members.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>

// What a player can click, and which of the game's handlers each click runs. The window wires its
// widgets and its menu from these tables; the session, the bots and the fuzzer send their clicks
// through them.
namespace design {

// A control's handlers; the ones it lacks are null.
struct Handlers {
    void (Form1::*mouseDown)() = nullptr;
    void (Form1::*mouseUp)() = nullptr;
    void (Form1::*click)() = nullptr;
};

// The panels' push buttons, in declaration order, and the Exit label, which serves as a button.
// Menu has no handler: a click on it only looks like a press. (Whether a control has handlers is
// said with an optional: GCC's UBSan cannot compare member function pointers at compile time.)
struct ClickTarget {
    Ctl control;
    std::optional<Handlers> handlers;
};
inline constexpr std::array<ClickTarget, 8> ClickTargets{{
    {Ctl::Cmd_Start,
     Handlers{&Form1::Cmd_Start_MouseDown, &Form1::Cmd_Start_MouseUp, &Form1::Cmd_Start_Click}},
    {Ctl::Command2, Handlers{&Form1::Command2_MouseDown, &Form1::Command2_MouseUp, &Form1::Command2_Click}},
    {Ctl::Command3, Handlers{&Form1::Command3_MouseDown, &Form1::Command3_MouseUp, &Form1::Command3_Click}},
    {Ctl::Cmdlevel, Handlers{&Form1::Cmdlevel_MouseDown, &Form1::Cmdlevel_MouseUp, &Form1::Cmdlevel_Click}},
    {Ctl::VB_Replay, Handlers{.click = &Form1::VB_Replay_Click}},
    {Ctl::Cmd_Menu, std::nullopt},
    {Ctl::VB_Exit2, Handlers{&Form1::VB_Exit2_MouseDown, &Form1::VB_Exit2_MouseUp, &Form1::VB_Exit2_Click}},
    {Ctl::Cmd_exitlb,
     Handlers{&Form1::Cmd_exitlb_MouseDown, &Form1::Cmd_exitlb_MouseUp, &Form1::Cmd_exitlb_Click}},
}};

// The File menu's items in menu order, with their Click; Help has none.
struct MenuCommand {
    MenuItem Form1::*item;
    std::optional<void (Form1::*)()> click;
};
inline constexpr std::array<MenuCommand, 4> MenuCommands{{
    {&Form1::VBNGame, &Form1::VBNGame_Click},
    {&Form1::VBAbout, &Form1::VBAbout_Click},
    {&Form1::VBHelp, std::nullopt},
    {&Form1::VBExit, &Form1::VBExit_Click},
}};

// Whether a click on the control runs the game's handlers, or looks like a press: a painted
// label in this table is a button too.
constexpr bool isClickTarget(Ctl control) {
    for (const ClickTarget& target : ClickTargets) {
        if (target.control == control) {
            return true;
        }
    }
    return false;
}

constexpr const Handlers& handlersOf(Ctl control) {
    for (const ClickTarget& target : ClickTargets) {
        if (target.control == control && target.handlers) {
            return *target.handlers;
        }
    }
    throw std::invalid_argument("no handlers");
}

// Every push button that lies on a panel is a click target, and every item of the menu a command.
static_assert(
    [] {
        bool listed = true;
        scene::forEachObject([&](const auto& entry) {
            if constexpr (std::is_same_v<typename std::remove_cvref_t<decltype(entry)>::type, PushButton>) {
                bool found = !containerOf(entry.control).has_value();
                for (const ClickTarget& target : ClickTargets) {
                    found = found || target.control == entry.control;
                }
                listed = listed && found;
            }
        });
        std::size_t items = 0;
        scene::forEachMember([&](const auto& entry) {
            items += std::is_same_v<typename std::remove_cvref_t<decltype(entry)>::type, MenuItem> ? 1 : 0;
        });
        return listed && items == MenuCommands.size() + 1; // and the menu Vbf itself
    }(),
    "every push button on a panel is in ClickTargets and every menu item in MenuCommands "
    "(src/board/clickables.h)");

} // namespace design
