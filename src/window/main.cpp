// TwinBreak: the board window, its game and the beats that drive it.

#include "window/game_main.h"

int main(int argc, char* argv[]) {
    return runGame(argc, argv);
}
