#!/usr/bin/env bash
# The real program under a real Wayland compositor: check_wayland.sh <case> <twinbreak> <probe> <app-id>
#   window       on Qt's wayland platform: the toplevel's title, app id and fixed size as the
#                compositor sees them, the board in its screenshot, and SIGTERM ending it with 0
#   no-socket    WAYLAND_DISPLAY names no socket and there is no X server: one line, status 1
#   only-x11     a compositor, but only Qt's X11 plugin at hand: one line naming qt6-wayland, status 1
# Weston runs headless with its own runtime folder and socket name, so nothing else is touched.
set -euo pipefail

case_name=$1 program=$2 probe=$3 app_id=$4
# The design's client area, as the program computes it.
client_size=$("$probe" --client-size)
client_width=${client_size%x*}

work=$(mktemp -d)
weston_pid="" debug_pid="" pid=""
# Only the processes this script started are stopped.
cleanup() {
    local p
    for p in "$pid" "$debug_pid" "$weston_pid"; do
        [[ -n $p ]] && kill -KILL "$p" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    local log
    for log in "$work"/*.log; do
        [[ -s $log ]] || continue
        echo "--- $(basename "$log"):" >&2
        tail -n 20 "$log" >&2
    done
    exit 1
}

command -v weston >/dev/null || fail "weston is not installed (scripts/deps.sh test installs it)"

# A black desktop without a panel, so that the screenshot shows the game's window alone.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
INI

runtime=$work/runtime
mkdir -m 700 "$runtime"
socket=tb-test-$$
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

# --debug offers the protocol log and the screenshooter to clients.
weston --backend=headless-backend.so --use-pixman --config="$work/weston.ini" --socket="$socket" \
    --width=1024 --height=768 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
# Bounds by the clock, not by tries: a loaded machine (the sanitizer pass) starts slowly.
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)); do
    [[ -S $runtime/$socket ]] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at start"
    sleep 0.05
done
[[ -S $runtime/$socket ]] || fail "weston did not open its socket within 30 seconds"

# expect_one_line <what it must name> <env...>: the program ends by itself with status 1 and a
# single line on stderr.
expect_one_line() {
    local names=$1 rc=0
    shift
    timeout 30 env "$@" >"$work/out.log" 2>"$work/err.log" </dev/null || rc=$?
    [[ $rc -eq 1 ]] || fail "status $rc, not 1"
    local lines
    lines=$(wc -l <"$work/err.log")
    [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not one"
    grep -q -- "$names" "$work/err.log" || fail "stderr does not name $names: $(cat "$work/err.log")"
}

# The last request of this kind that the game's client made to its toplevel, as "args".
requests=$work/proto.log
last_request() {
    local client=$1 request=$2
    grep -E "client $client( \(PID [0-9]+\))? rq xdg_toplevel[@#][0-9]+\.$request\(" "$requests" | tail -n 1 |
        sed -E 's/.*\.'"$request"'\((.*)\)$/\1/'
}

window() {
    WAYLAND_DISPLAY=$socket weston-debug proto >"$requests" 2>"$work/weston-debug.log" &
    debug_pid=$!
    # Qt draws a title bar on weston, and Qt 6.8 counts it into the toplevel's size where 6.4
    # does not; without it both report the client area.
    QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DISPLAY=$socket "$program" \
        >"$work/game.log" 2>&1 </dev/null &
    pid=$!

    # The game's client is the one that names the app id.
    local client="" deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        kill -0 "$pid" 2>/dev/null || fail "the game ended at start"
        client=$(grep -oE "client [0-9a-fx]+( \(PID [0-9]+\))? rq xdg_toplevel[@#][0-9]+\.set_app_id\(\"$app_id\"\)" "$requests" |
            head -n 1 | awk '{print $2}') || true
        [[ -z $client ]] || break
        sleep 0.05
    done
    [[ -n $client ]] || fail "no toplevel with app id $app_id within 30 seconds (app ids: $(grep -o 'set_app_id(.*)' "$requests" | tr '\n' ' '))"

    local title min max
    title=$(last_request "$client" set_title)
    min=$(last_request "$client" set_min_size)
    max=$(last_request "$client" set_max_size)
    [[ $title == '"Level_1"' ]] || fail "the title is $title, not \"Level_1\""
    [[ -n $min && $min == "$max" ]] || fail "the minimum size ($min) is not the maximum size ($max)"
    [[ ${min%%,*} -eq $client_width ]] || fail "the client width is ${min%%,*}, not $client_width"

    # The board drawn: screenshots until one shows it, or 30 seconds.
    local shots=$work/shots drawn=""
    mkdir "$shots"
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        rm -f "$shots"/*
        (cd "$shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >/dev/null 2>>"$work/screenshooter.log") ||
            fail "weston-screenshooter failed"
        local shot=("$shots"/*.png)
        [[ -f ${shot[0]} ]] || fail "weston-screenshooter wrote no picture"
        if "$probe" "${shot[0]}" "${min%%,*}" "${min##* }" >"$work/probe.log"; then
            drawn=yes
            break
        fi
        sleep 0.25
    done
    [[ -n $drawn ]] || fail "the board is not drawn: $(cat "$work/probe.log")"

    local rc=0
    kill -TERM "$pid"
    wait "$pid" || rc=$?
    pid=""
    [[ $rc -eq 0 ]] || fail "SIGTERM ended the game with status $rc"
    echo "toplevel: title $title, app id $app_id, size $min fixed; $(cat "$work/probe.log")"
}

case $case_name in
window) window ;;
no-socket)
    expect_one_line "cannot open a display" WAYLAND_DISPLAY="tb-test-none-$$" "$program"
    expect_one_line "cannot open a display" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="tb-test-none-$$" "$program"
    ;;
only-x11)
    # Qt reads qt.conf beside the program: its plugin folder holds the X11 platform alone.
    mkdir -p "$work/copy/plugins/platforms"
    cp "$program" "$work/copy/twinbreak"
    cp "$("$probe" --plugins)/platforms/libqxcb.so" "$work/copy/plugins/platforms/"
    printf '[Paths]\nPlugins=plugins\n' >"$work/copy/qt.conf"
    expect_one_line "qt6-wayland" WAYLAND_DISPLAY="$socket" "$work/copy/twinbreak"
    ;;
*) fail "no such case" ;;
esac
echo "ok ($case_name)"
