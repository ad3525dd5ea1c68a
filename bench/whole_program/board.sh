# shellcheck shell=bash
# Sourced by whole_program.sh: what it looks at and does on the game's board, at the places
# twinbreak_bench_places computes from the design. Reads: places_program, the game_* and
# baseline_* variables. Sets: place, menu_height.

declare -A place # place[NAME]: client-area pixels, from twinbreak_bench_places
menu_height=0    # the menu bar sits above the client area

load_places() { # the program checks its places on the real window, built offscreen
    local printed name value needed
    if ! printed=$(QT_QPA_PLATFORM=offscreen "$places_program"); then
        echo "whole_program.sh: $places_program failed" >&2
        exit 1
    fi
    while IFS='=' read -r name value; do
        [[ $name =~ ^[a-z_]+$ ]] && place[$name]=$value
    done <<<"$printed"
    for needed in client_width client_height beat_us easy_x easy_y start_x start_y yes_x yes_y \
        clock_crop face_x face_y face_colour; do
        if [[ -z ${place[$needed]:-} ]]; then
            echo "whole_program.sh: $places_program printed no $needed" >&2
            exit 1
        fi
    done
}

# The menu bar's height: what the game's window has above its client area.
measure_menu() {
    local geometry window_height
    geometry=$(DISPLAY=$game_display xdotool getwindowgeometry "$game_window")
    window_height=$(awk '/Geometry:/ {split($2, g, "x"); print g[2]}' <<<"$geometry")
    menu_height=$((window_height - place[client_height]))
}

grab_hash() { # NAME: a hash of the game's play clock "Time:mm:ss", which moves only while the
    # ball is in flight; the same region of the baseline is grabbed too, so both X servers pay alike.
    local -n display=${1}_display window=${1}_window
    local crop=${place[clock_crop]} y
    y=${crop##*+}
    DISPLAY=$display import -window "$window" -crop "${crop%+*}+$((menu_height + y))" +repage rgb:- \
        2>/dev/null | md5sum
}

clock_hash() { # the game's clock, after the same grab of the baseline
    grab_hash baseline >/dev/null
    grab_hash game
}

clock_moves() { # true if the game's play clock moves within 1.5 s: the ball is in flight
    local before
    before=$(grab_hash game)
    sleep 1.5
    [[ $(grab_hash game) != "$before" ]]
}

panel_face_shown() { # true if the game-over panel's face shows between its buttons
    local pixel
    pixel=$(DISPLAY=$game_display import -window "$game_window" \
        -crop "1x1+${place[face_x]}+$((menu_height + place[face_y]))" -depth 8 txt:- 2>/dev/null | tail -1)
    [[ $pixel == *"${place[face_colour]}"* ]]
}

click() { # PLACE: a left click on place[PLACE_x], place[PLACE_y]
    DISPLAY=$game_display xdotool mousemove --window "$game_window" \
        "${place[${1}_x]}" $((menu_height + place[${1}_y])) click 1
    sleep 0.2
}

key() { # KEY: to the game window
    DISPLAY=$game_display xdotool windowfocus "$game_window" 2>/dev/null || true
    DISPLAY=$game_display xdotool key "$1"
    sleep 0.1
}

# After a lost ball: Yes, in case that was the last life (elsewhere the click lands on the field,
# where it does nothing), then Ctrl once the ball tick has seen the ball at rest.
relaunch() {
    click yes
    key ctrl
}

snapshot() { # NAME: a picture of the game window, to check the clicks by eye
    DISPLAY=$game_display import -window "$game_window" "$out/game-$1.png" 2>/dev/null || true
}

baseline_idle() { kill -USR1 "$baseline_pid"; }
baseline_busy() { kill -USR2 "$baseline_pid"; }
