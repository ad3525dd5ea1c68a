"""A screen reader's client plays the first steps of a game through the accessibility bus.

It reads the status bar, the powers and Exit, chooses a difficulty, presses Start, launches the
ball with Ctrl and hears the play clock run, then ends the program with Exit. Every wait is
bounded; the first thing that is not as a player needs it fails the run with a message.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = "TwinBreak"
PATIENCE = 20.0  # seconds for anything the program has to do


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, test, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while True:
        found = test()
        if found:
            return found
        if time.monotonic() > deadline:
            fail("gave up waiting for " + what)
        time.sleep(0.05)


def application():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP:
                return app
        return None

    return wait_for("the program on the bus", find)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, name, role=None):
    for node in walk(root):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def role_name(role):
    # Compared as roles, never as names: AT-SPI 2.5x calls a push button "button".
    return "object" if role is None else str(role)


def expect(root, name, role):
    node = find(root, name, role)
    if node is None:
        fail("no %s named %r; the tree has: %s" % (role_name(role), name, sorted({n.name for n in walk(root)})))
    return node


def keycode(keysym):
    """The key code that types keysym on this display, read from the display's own keymap."""
    keymap = subprocess.run(
        ["xkbcomp", "-xkb", os.environ["DISPLAY"], "-"], capture_output=True, text=True, check=True
    ).stdout
    codes = dict(re.findall(r"^\s*<(\w+)>\s*=\s*(\d+);", keymap, re.M))
    for key, symbols in re.findall(r"^\s*key\s+<(\w+)>\s*\{([^}]*)\}", keymap, re.M):
        if re.search(r"\b%s\b" % keysym, symbols) and key in codes:
            return int(codes[key])
    fail("no key of this display types %s" % keysym)


def has(node, state):
    return node.getState().contains(state)


def do(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail("%r offers %s, not %s" % (node.name, names, action))
    actions.doAction(names.index(action))


def main():
    app = application()
    board = wait_for("the board", lambda: find(app, "Board"))

    # The side panel is a status bar; the powers say they are not ready yet; Exit is a button.
    status = [n for n in board if n is not None and n.getRole() == pyatspi.ROLE_STATUS_BAR]
    if len(status) != 1:
        fail("the board has %d status bars" % len(status))
    values = [n.name for n in status[0]]
    if values not in (["Level:1", "Time:00:00", "Life :3", "Score:0"], ["Level:1", "Time:00:00", "Life:3", "Score:0"]):
        fail("the status bar reads %s" % values)
    for label in status[0]:
        if label.getRole() != pyatspi.ROLE_LABEL or not has(label, pyatspi.STATE_SHOWING):
            fail("%r is not a showing label" % label.name)
    clock = expect(status[0], "Time:00:00", pyatspi.ROLE_LABEL)
    powers = expect(board, "Powers", pyatspi.ROLE_PANEL)
    names = [p.name for p in powers]
    expected = ["Wide Plate (F1)", "Strong Plate (F2)", "Huge Ball (F3)", "Super Ball(F4)", "TnT (f5)"]
    if names != [n + ", not ready" for n in expected]:
        fail("the powers read %s" % names)
    for power in powers:
        if power.getRole() != pyatspi.ROLE_LABEL or has(power, pyatspi.STATE_ENABLED):
            fail("%r should be a disabled label at start" % power.name)
    exit_label = expect(board, "Exit", pyatspi.ROLE_PUSH_BUTTON)
    if not has(exit_label, pyatspi.STATE_ENABLED):
        fail("Exit is disabled")

    # Two choices in a row: only the last one is checked.
    panel = expect(board, "Select Difficulty Level", pyatspi.ROLE_PANEL)
    options = {name: expect(panel, name, pyatspi.ROLE_RADIO_BUTTON) for name in ("Easy", "Medium", "Hard", "Very Hard")}
    do(options["Easy"], "Press")
    do(options["Medium"], "Press")
    checked = wait_for(
        "Medium alone checked",
        lambda: (lambda c: c if c == ["Medium"] else None)(
            [n for n, o in options.items() if has(o, pyatspi.STATE_CHECKED)]
        ),
    )
    print("checked: %s" % checked)

    # Start takes that choice: the panel hides and no error box opens.
    do(expect(panel, "Start", pyatspi.ROLE_PUSH_BUTTON), "Press")
    wait_for("the difficulty panel to hide", lambda: not has(panel, pyatspi.STATE_SHOWING))
    boxes = [w.name for w in app if w is not None and w.name != "Level_1"]
    if boxes:
        fail("a window besides the board opened: %s" % boxes)
    # The bricks are no objects of the tree: the board says how many are left.
    left = wait_for("the bricks left to show", lambda: find(board, "Bricks left: 53", pyatspi.ROLE_LABEL))
    wait_for("the bricks left to show", lambda: has(left, pyatspi.STATE_SHOWING))
    bricks = [n.name for n in walk(board) if n.name.startswith("Brick ")]
    if bricks:
        fail("the tree holds bricks: %s" % bricks[:5])

    # Ctrl launches the ball; the clock then runs, and its label says so as it changes.
    heard = []

    def on_name(event):
        if event.source is not None and event.source.name.startswith("Time:"):
            heard.append(event.source.name)
            if event.source.name != "Time:00:00":
                pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    frame = board.parent
    wait_for("the board's window to have the keyboard", lambda: has(frame, pyatspi.STATE_ACTIVE))
    # By key code: the registry types no modifier given as a key symbol.
    control_l = keycode("Control_L")

    # Ctrl launches only a ball that has rested on the paddle for a tick, so it is pressed again
    # every quarter second until the clock runs; a press in flight does nothing.
    def press_ctrl():
        pyatspi.Registry.generateKeyboardEvent(control_l, None, pyatspi.KEY_PRESSRELEASE)
        return True

    press_ctrl()
    presses = GLib.timeout_add(250, press_ctrl)
    give_up = GLib.timeout_add(int(PATIENCE * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    GLib.source_remove(presses)
    GLib.source_remove(give_up)
    pyatspi.Registry.deregisterEventListener(on_name, "object:property-change:accessible-name")
    if not heard or heard[-1] == "Time:00:00":
        fresh = [n.name for n in walk(board) if n.name.startswith("Time")]
        fail("no running clock was announced; heard %s, the clock reads %s" % (heard, fresh))
    if clock.name == "Time:00:00":
        fail("the clock label still reads Time:00:00")
    print("clock: %s" % clock.name)

    # Exit, pressed as a click, ends the program.
    do(exit_label, "Press")
    print("pressed Exit")


if __name__ == "__main__":
    main()
