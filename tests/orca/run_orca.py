"""Starts Debian's Orca as /usr/bin/orca does, with two changes for a test run beside others.

Its debug file is written a line at a time, so that what it says can be read while it runs; and
it neither takes the process name "orca" nor looks for other processes of that name, so that two
test runs on one machine, or a player's own screen reader, neither stop nor meet each other.
Arguments are Orca's own.
"""

import builtins
import importlib.machinery
import importlib.util
import sys

LAUNCHER = "/usr/bin/orca"


def main():
    target = sys.argv[sys.argv.index("--debug-file") + 1] if "--debug-file" in sys.argv else None
    real_open = builtins.open

    def line_buffered(file, mode="r", *args, **kwargs):
        if target is not None and file == target and "w" in mode:
            kwargs["buffering"] = 1
        return real_open(file, mode, *args, **kwargs)

    loader = importlib.machinery.SourceFileLoader("orca_launcher", LAUNCHER)
    found = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(found)
    sys.argv[0] = LAUNCHER
    loader.exec_module(launcher)
    builtins.open = line_buffered
    launcher.setProcessName = lambda name: None
    launcher.otherOrcas = lambda: []
    sys.exit(launcher.main())


if __name__ == "__main__":
    main()
