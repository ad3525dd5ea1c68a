# A desktop session of its own for a screen reader and the game, sourced by check_orca.sh and
# bench/key_delay.sh: an Xvfb, a window manager, a session bus with the accessibility bus on it,
# a speech server and Orca. Nothing of a user's session is reached: no bus, display, speech
# server, settings or home but those made here, and all of it ends with the script.
#
#   source session.sh; in_private_session "$@"   # first: runs the script again inside
#   start_display; start_window_manager; start_accessibility_bus; start_speech; start_orca

orca_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Outside a session of its own, makes one (a session bus, a home and runtime directory) and
# runs the calling script again inside it with the same arguments; returns only inside.
in_private_session() {
    [[ -n ${TWINBREAK_SESSION_INSIDE:-} ]] && return 0
    export TWINBREAK_SESSION_INSIDE=1
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY SPEECHD_ADDRESS
    unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    local base rc=0
    base=$(mktemp -d)
    export XDG_RUNTIME_DIR=$base/runtime HOME=$base/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    dbus-run-session -- bash "$0" "$@" || rc=$?
    rm -rf "$base"
    exit "$rc"
}

work=""
session_pids=()
end_session() {
    # Only what this session started, newest first.
    local i
    # For a look afterwards: TWINBREAK_ORCA_KEEP=<dir> keeps Orca's debug file and the logs.
    if [[ -n ${TWINBREAK_ORCA_KEEP:-} && -n $work ]]; then
        mkdir -p "$TWINBREAK_ORCA_KEEP" && cp "$work"/*.log "$work"/orca.debug "$TWINBREAK_ORCA_KEEP"/ 2>/dev/null || true
    fi
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[i]}" 2>/dev/null || true
        wait "${session_pids[i]}" 2>/dev/null || true
    done
}

# Orca's debug file; what it says are its SPEECH OUTPUT lines.
speech_log() { echo "$work/orca.debug"; }
spoken() { grep -a "SPEECH OUTPUT:" "$work/orca.debug" 2>/dev/null | sed -e "s/^.*SPEECH OUTPUT: //"; }

fail() {
    echo "FAIL: $*" >&2
    if [[ -s $work/orca.debug ]]; then
        echo "--- what Orca said last:" >&2
        spoken | tail -n 60 >&2
    fi
    local log
    for log in "$work"/game*.log "$work"/orca.log; do
        [[ -s $log ]] && { echo "--- $(basename "$log"):" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

# wait_for <what> <tries of 50 ms> <command...>
wait_for() {
    local what=$1 tries=$2 try
    shift 2
    for ((try = 0; try < tries; try++)); do
        "$@" && return 0
        sleep 0.05
    done
    fail "gave up waiting for $what"
}

start_display() {
    work=$(mktemp -d -p "$XDG_RUNTIME_DIR")
    trap end_session EXIT
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    session_pids+=($!)
    wait_for "Xvfb" 400 grep -qs "^[0-9]" "$work/display"
    DISPLAY=:$(tr -dc 0-9 <"$work/display")
    export DISPLAY
}

# The window manager gives the board the keyboard, as a desktop does; it must be up before the
# board maps.
start_window_manager() {
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
    session_pids+=($!)
    wait_for "the window manager" 400 test -e "$work/wm-ready"
}

# Asking for the accessibility bus's address starts it, and the registry on it, from the
# services at-spi2-core installs; both end with the session bus.
start_accessibility_bus() {
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_DATA_HOME
    bus_address() {
        dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1
    }
    wait_for "the accessibility bus" 200 bus_address
}

# espeak-ng into ALSA's null device, on a socket, configuration and logs of this session's own.
start_speech() {
    mkdir -p "$work/speechd"
    ln -s /etc/speech-dispatcher/modules "$work/speechd/modules"
    cat >"$work/speechd/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "$work/speechd.sock"
LogDir "$work"
LogLevel 1
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
CONF
    speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" \
        --communication-method unix_socket --socket-path "$work/speechd.sock" \
        --pid-file "$work/speechd.pid" >"$work/speechd-out.log" 2>&1 &
    session_pids+=($!)
    wait_for "the speech server" 200 test -S "$work/speechd.sock"
    export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
}

# Debian's Orca, never with --replace (it would kill every process named orca), its settings in
# this session's home; ready once it has said so.
start_orca() {
    /usr/bin/python3 "$orca_here/run_orca.py" --user-prefs "$HOME/orca" --enable speech \
        --debug-file "$work/orca.debug" >"$work/orca.log" 2>&1 &
    session_pids+=($!)
    orca_ready() { grep -aq "SPEECH OUTPUT: 'Screen reader on" "$work/orca.debug" 2>/dev/null; }
    wait_for "Orca to start" 600 orca_ready
}
