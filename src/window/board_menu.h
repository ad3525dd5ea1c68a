#pragma once

#include "board/clickables.h"
#include "window/board_input.h"

#include <array>
#include <functional>

class Form1;
class QAction;
class QMainWindow;
class QMenu;

// The File menu in the window's menu bar: its items and shortcuts as the scene has them, each
// item running its Click through the clickables table.
class BoardMenu {
public:
    // Each item's handler runs within `around`: the owed beat before it, the sync after.
    BoardMenu(QMainWindow& window, Form1& form, const AroundHandler& around);
    BoardMenu(const BoardMenu&) = delete;
    BoardMenu& operator=(const BoardMenu&) = delete;

    // Applies what differs between the scene and its drawn copy, and updates the copy.
    void sync(const Form1& now, Form1& shown, bool all);

private:
    QMenu* file_ = nullptr;
    std::array<QAction*, design::MenuCommands.size()> actions_{};
};
