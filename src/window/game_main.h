#pragma once

#include <functional>

class Form1;

// The whole program: the command line, the application, the board window and its beats. A test
// program may look at the board before each beat; the game passes nothing.
using BeatHook = std::function<void(Form1&)>;
int runGame(int argc, char* argv[], const BeatHook& beforeEachBeat = {});
