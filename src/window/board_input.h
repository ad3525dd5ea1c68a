#pragma once

#include <functional>
#include <utility>

class BoardWidgets;
class Form1;

// What the window does around every one of the game's handlers: `before`, so that a board whose
// beats rested first runs the beat it owes; `after`, the sync of the scene.
struct AroundHandler {
    std::function<void()> before;
    std::function<void()> after;

    template <class Handler> void operator()(Handler&& handler) const {
        before();
        std::forward<Handler>(handler)();
        after();
    }
};

// The mouse and keyboard of the panels' widgets wired to the game's handlers: each push button
// to its handlers in the clickables table, each option to the game's choice, each within
// `around`. (The keys the game reads go through GameKeyFilter, the painted buttons through
// LabelButtons, the menu through BoardMenu.)
void wireInput(const BoardWidgets& widgets, Form1& form, const AroundHandler& around);

// Runs one of the game's handlers, if there is one.
void runHandler(Form1& form, void (Form1::*handler)());
