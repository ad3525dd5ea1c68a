#!/usr/bin/env bash
# The real program's sound, played by keys on an Xvfb of its own: check_sound.sh <case> <twinbreak>.
#   disk       SDL's disk driver writes what is played: the brick sound at the beat the brick broke,
#              panned to its side, nothing at a still panel, and silence once play is paused.
#   events     the same driver, with the fixture program (sound_fixture.cpp) that reaches every kind
#              of event in seconds: each logged event's sound starts at its beat, on its side.
#   no-device  no audio device: the game plays on, silent, with one line on stderr.
#   mute       --mute opens no device while play sounds; M switches Sound on, and it plays.
#   server     a private PipeWire with its PulseAudio server: the stream carries the game's name
#              and icon; the server goes away while the game plays, and it plays on, silent.
# The game logs what it heard (TWINBREAK_SOUND_LOG, see README.md), so that the script knows
# when and where a brick broke: the ball's path comes from the clock.
set -euo pipefail

case_name=$1
program=$2
app_id=${3:-io.github.twinbreak.TwinBreak}
work=$(mktemp -d)
started=() # every process the script started, ended by its pid on exit
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($case_name): $*" >&2
    for file in err sound.log xvfb.log dbus.log pipewire.log wireplumber.log pipewire-pulse.log; do
        if [[ -s $work/$file ]]; then
            echo "--- $file:" >&2
            tail -40 "$work/$file" >&2
        fi
    done
    exit 1
}

for tool in Xvfb xdotool sox; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY PULSE_SERVER PIPEWIRE_REMOTE

# An X server of its own. Xvfb picks a free number and tells it; beside other test runs the
# number can still be taken from under it, so the server must then answer, and go on answering.
start_x() {
    local pid number= attempt
    for attempt in 1 2 3; do
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        pid=$!
        started+=("$pid")
        for _ in $(seq 400); do
            grep -qs "^[0-9]" "$work/display" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        number=$(tr -dc 0-9 <"$work/display")
        if [[ -n $number ]]; then
            export DISPLAY=:$number
            for _ in $(seq 100); do
                xdotool getdisplaygeometry >/dev/null 2>&1 && break
                sleep 0.05
            done
            sleep 0.2
            if kill -0 "$pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; then
                return 0
            fi
        fi
        echo "check_sound.sh: Xvfb attempt $attempt on :${number:-?} failed; trying again" >&2
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        : >"$work/display"
    done
    fail "no Xvfb of its own answered"
}
start_x

log=$work/sound.log
audio=$work/audio.raw
game_pid=
window=

start_game() { # [ARGS...]: with whatever SDL_* the caller exported
    local attempt
    for attempt in 1 2 3; do
        TWINBREAK_SOUND_LOG=$log SDL_DISKAUDIOFILE=$audio "$program" "$@" >"$work/out" 2>"$work/err" </dev/null &
        game_pid=$!
        started+=("$game_pid")
        window=
        # Up to half a minute: beside other tests a sanitizer build has taken over ten seconds.
        for _ in $(seq 600); do
            window=$(xdotool search --pid "$game_pid" --onlyvisible --name TwinBreak 2>/dev/null | head -1 || true)
            [[ -n $window ]] && break
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.05
        done
        [[ -n $window ]] && break
        kill -0 "$game_pid" 2>/dev/null && fail "the game showed no window"
        # Beside a full test run Qt has now and then failed to open an Xvfb that had just answered
        # a client; that is Qt's start, before any sound: a fresh server and a fresh start.
        grep -q "cannot open a window" "$work/err" || fail "the game ended at start"
        echo "check_sound.sh: the game could not open $DISPLAY (attempt $attempt); trying again" >&2
        start_x
    done
    [[ -n $window ]] || fail "the game showed no window in three attempts"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
    sleep 0.3
}

key() {
    xdotool key "$1"
    sleep 0.15
}

# Easy and Start from the keyboard: Start has the focus, Easy is the next control.
start_play() {
    key Tab
    key space
    key shift+Tab
    key space
    key ctrl
}

logged() { [[ -f $log ]] && grep -q -E "$1" "$log"; }

# Until the sounds are made (slowly under a sanitizer) the game logs nothing; the beats stop at a
# still panel, so a key that the game ignores makes it look again.
wait_until_ready() {
    for _ in $(seq 400); do
        logged '^field' && return 0
        alive || fail "the game ended before its sounds were made"
        xdotool key shift
        sleep 0.1
    done
    fail "the game's sounds were never made"
}

# Waits for a line matching PATTERN in the log, launching the ball again now and then: with no key
# held, a ball that misses the bricks is soon lost and rests on the paddle.
wait_for() {
    local pattern=$1 tries=${2:-120} i
    for ((i = 1; i <= tries; i++)); do
        logged "$pattern" && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for '$pattern'"
        ((i % 10 == 0)) && key ctrl
        sleep 0.25
    done
    fail "no '$pattern' in the sound log"
}

# The RMS of CHANNEL (1 left, 2 right) of the played file, FRAMES from frame FROM.
rms() {
    local channel=$1 from=$2 frames=$3
    sox -t raw -r 48000 -e float -b 32 -c 2 "$audio" -n trim "${from}s" "${frames}s" remix "$channel" stat 2>&1 |
        awk '/^RMS +amplitude/ { print $3 }'
}

stable_size() { # true if the played file stops growing: the device is closed
    local before after
    before=$(stat -c %s "$audio" 2>/dev/null || echo 0)
    sleep 1
    after=$(stat -c %s "$audio" 2>/dev/null || echo 0)
    [[ $before == "$after" ]]
}

alive() { kill -0 "$game_pid" 2>/dev/null; }

case $case_name in
disk)
    export SDL_AUDIODRIVER=disk
    start_game
    sleep 1
    # A still panel asks for no device: SDL has not even created its file.
    [[ ! -e $audio ]] || fail "the difficulty panel opened the audio device"
    logged '^open' && fail "the difficulty panel opened the audio device"
    start_play
    wait_for ' BrickBroken '
    sleep 0.5
    key space # pause: the board stands still
    read -r _ left right < <(grep -m1 '^field' "$log")
    read -r _ beat _ _ x _ < <(grep -m1 ' BrickBroken ' "$log")
    # The frame of the device's stream where the buffer holding the brick's sound begins.
    read -r _ _ rendered frame < <(grep -m1 "^sounded $beat " "$log") || fail "no buffer rendered the brick's beat"
    latency=$(((rendered - beat) / 1000))
    ((latency < 200)) || fail "the brick's sound came ${latency} ms after its beat"
    # SDL's file starts again with each opening, as the frames do: none may follow the brick's.
    last_open=$(grep -n '^open' "$log" | tail -1 | cut -d: -f1)
    brick_line=$(grep -n "^sounded $beat " "$log" | cut -d: -f1)
    ((last_open < brick_line)) || fail "the device was opened again after the brick"
    for _ in $(seq 8); do
        stable_size && break
    done
    stable_size || fail "the device stayed open at the paused board"
    sox -t raw -r 48000 -e float -b 32 -c 2 "$audio" "$work/audio.wav"
    # The brick's sound: a tenth of a second from its frame, louder on the brick's side where it
    # is a quarter of the half field or more beside the centre (sound_events.py tells why).
    l=$(rms 1 "$frame" 4800)
    r=$(rms 2 "$frame" 4800)
    centre=$(((left + right) / 2))
    off=$(((right - left) / 8))
    awk -v l="$l" -v r="$r" -v x="$x" -v c="$centre" -v off="$off" 'BEGIN {
        if (l + r < 0.005) exit 1
        if (x > c + off && !(r > 1.3 * l)) exit 1
        if (x < c - off && !(l > 1.3 * r)) exit 1
    }' || fail "the brick at x=$x (centre $centre) sounds left $l, right $r at frame $frame"
    # Nothing sounds in the last half second before the device closed: the paused board.
    total=$(($(stat -c %s "$audio") / 8))
    quiet=$(rms 1 $((total - 24000)) 24000)
    awk -v q="$quiet" 'BEGIN { exit !(q == 0) }' || fail "the paused board is not silent (RMS $quiet)"
    [[ ! -s $work/err ]] || fail "the game wrote to stderr"
    echo "brick at x=$x (centre $centre): left $l, right $r from frame $frame, $((rendered - beat)) us after its beat"
    ;;
events)
    export SDL_AUDIODRIVER=disk
    start_game
    wait_until_ready
    key Tab # Easy and Start, as start_play does, but a pause and a resume at rest come first
    key space
    key shift+Tab
    key space
    key space
    wait_for ' Paused ' 8
    sleep 0.6
    key space
    wait_for ' Resumed ' 8
    sleep 0.6
    key ctrl
    wait_for ' PrizeLost '
    wait_for ' PrizeCaught '
    wait_for ' PaddleBounce 0 '
    key F1 # Wide Plate, from the caught prize
    key F2 # Strong Plate: the top and bottom edges are walls for twelve seconds
    key F5 # three bombs, and they go off
    key F5
    key F5
    wait_for ' Bomb '
    wait_for ' EdgeBounce '
    wait_for ' PowerOut 1 ' 80
    # The fixture drops every ball in flight from now on: three launches lose the three lives,
    # a second apart so that each loss has faded before the next launch.
    for _ in $(seq 15); do
        logged ' GameOver ' && break
        alive || fail "the game ended before game over"
        key ctrl
        sleep 1
    done
    logged ' GameOver ' || fail "no game over"
    key Return # Yes: play on at level 1; the fixture takes every level's bricks away
    for level in $(seq 7); do
        sleep 0.4 # the bricks go at rest: their sounds fade before the launch
        for _ in $(seq 20); do
            logged " LevelComplete $level " && break
            key ctrl
            sleep 0.2
        done
        logged " LevelComplete $level " || fail "level $level was not finished"
        # Next Level, where the panel shows it in the window (the window's size is fixed).
        xdotool mousemove --window "$window" 277 240 click 1
        sleep 0.15
        [[ $level == 7 ]] || wait_for " NewLevel $((level + 1)) " 20
    done
    wait_for ' EndOfGame ' 20
    key Return # the message box
    wait_for ' NewLevel 1 ' 20
    sleep 1
    kill -TERM "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    python3 "$(dirname "${BASH_SOURCE[0]}")/sound_events.py" "$log" "$audio" || fail "the recording misses events"
    [[ ! -s $work/err ]] || fail "the game wrote to stderr"
    ;;
no-device)
    # ALSA with no configuration and no sound server to try first: no device at all.
    export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=$work/no-alsa.conf
    start_game
    wait_until_ready
    start_play
    wait_for ' Launch '
    for _ in $(seq 100); do
        [[ -s $work/err ]] && break
        sleep 0.1
    done
    # Play goes on after the failure: the ball meets a wall, a brick or the bottom edge.
    heard=$(grep -c '^event' "$log")
    for _ in $(seq 200); do
        (($(grep -c '^event' "$log") > heard)) && break
        alive || fail "the game ended without a device"
        sleep 0.1
    done
    (($(grep -c '^event' "$log") > heard)) || fail "the game heard nothing more after the device failed"
    alive || fail "the game ended without a device"
    lines=$(wc -l <"$work/err")
    [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not one"
    grep -q "without sound" "$work/err" || fail "stderr does not say the game is silent: $(cat "$work/err")"
    ;;
mute)
    export SDL_AUDIODRIVER=disk
    start_game --mute
    start_play
    sleep 2
    key space # pause and resume: events that would sound
    key space
    sleep 1
    [[ ! -e $audio ]] || fail "--mute opened the audio device"
    logged . && fail "--mute still listened to the game's events"
    key m # Sound on: the game hears M, and the menu follows
    wait_for '^field' 40 # the sounds are made
    key space
    wait_for ' Paused '
    wait_for '^open' 20
    [[ -s $audio ]] || fail "Sound switched on played nothing"
    ;;
server)
    # shellcheck source=../../scripts/sound_server.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/sound_server.sh"
    start_sound_server "$work" || fail "the private sound server did not start or has no sink"
    unset SDL_AUDIODRIVER
    start_game
    start_play
    wait_for '^open'
    inputs=$(pactl list sink-inputs)
    grep -q 'application.name = "TwinBreak"' <<<"$inputs" || fail "no stream named TwinBreak: $inputs"
    grep -q "application.icon_name = \"$app_id\"" <<<"$inputs" || fail "the stream has not the game's icon: $inputs"
    grep -E 'application.name|application.icon_name|media.name|media.role' <<<"$inputs"
    # The server goes away in play.
    kill "${sound_server_pids[@]}"
    sleep 1
    key space
    key space
    wait_for ' Resumed '
    sleep 1
    alive || fail "the game ended with its sound server"
    lines=$(wc -l <"$work/err")
    ((lines <= 1)) || fail "$lines lines on stderr"
    cat "$work/err"
    ;;
*) fail "no such case" ;;
esac
echo "ok ($case_name)"
