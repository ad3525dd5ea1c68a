#pragma once

#include <functional>

class BoardWidgets;
class Form1;

// The mouse and keyboard of the panels' widgets wired to the game's handlers: each push button
// to its handlers in the clickables table, each option to the game's choice. afterHandler runs
// after every handler: the window syncs the scene. (The keys the game reads go through
// GameKeyFilter, the painted buttons through LabelButtons, the menu through BoardMenu.)
void wireInput(const BoardWidgets& widgets, Form1& form, const std::function<void()>& afterHandler);

// Runs one of the game's handlers, if there is one.
void runHandler(Form1& form, void (Form1::*handler)());
