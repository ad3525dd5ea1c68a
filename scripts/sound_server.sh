# shellcheck shell=bash
# Sourced by the sound test and the sound bench: a private PipeWire, its session manager and its
# PulseAudio server, in XDG_RUNTIME_DIR, on a session bus of their own. Without a sound card the
# session manager makes a null sink, so streams play in real time to nowhere.
#   start_sound_server LOGDIR: appends each process to `started` (the caller ends them), and sets
#   sound_server_pids (pipewire, wireplumber, pipewire-pulse) and pulse_pid. Returns 1 if the
#   server offers no sink.
start_sound_server() {
    local logs=$1 tool
    for tool in pipewire wireplumber pipewire-pulse pactl dbus-daemon; do
        if ! command -v "$tool" >/dev/null; then
            echo "sound_server.sh: $tool is missing (scripts/deps.sh test installs it)" >&2
            return 1
        fi
    done
    dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --nopidfile \
        >"$logs/dbus.log" 2>&1 &
    started+=("$!")
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    # Beside a full test run under the sanitizers each step has taken seconds: generous waits.
    for _ in $(seq 400); do [[ -S $XDG_RUNTIME_DIR/bus ]] && break; sleep 0.05; done
    pipewire >"$logs/pipewire.log" 2>&1 &
    sound_server_pids=("$!")
    started+=("$!")
    for _ in $(seq 400); do [[ -S $XDG_RUNTIME_DIR/pipewire-0 ]] && break; sleep 0.05; done
    wireplumber >"$logs/wireplumber.log" 2>&1 &
    sound_server_pids+=("$!")
    started+=("$!")
    pipewire-pulse >"$logs/pipewire-pulse.log" 2>&1 &
    pulse_pid=$!
    sound_server_pids+=("$!")
    started+=("$!")
    # Not a client before the PulseAudio server has its socket: libpulse makes the runtime's
    # pulse directory itself, and pipewire-pulse, finding it made under its hands, gives up.
    for _ in $(seq 400); do [[ -S $XDG_RUNTIME_DIR/pulse/native ]] && break; sleep 0.05; done
    for _ in $(seq 300); do [[ -n $(pactl list short sinks 2>/dev/null) ]] && break; sleep 0.1; done
    [[ -n $(pactl list short sinks 2>/dev/null) ]]
}
