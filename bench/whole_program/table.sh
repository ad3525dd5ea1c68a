# shellcheck shell=bash
# Sourced by whole_program.sh: the closing table. Reads: figure, counted_seconds, wall_seconds,
# lost_balls, the start-up lists, start_runs, write_seconds, beat_seconds, busy_processes,
# key_events.

ratio() { awk -v g="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.2f", g / b; else printf "n/a" }'; }

# met GAME BASELINE KIND LIMIT: whether the goal holds. KIND: at-most (the game's figure),
# ratio (game / baseline), plus (game - baseline), within (|game - 64|).
met() {
    awk -v g="$1" -v b="$2" -v kind="$3" -v limit="$4" 'BEGIN {
        if (g == "n/a" || g == "") { print "n/a"; exit }
        if (kind == "at-most") ok = g <= limit
        else if (kind == "ratio") ok = b > 0 ? g / b <= limit : g == 0
        else if (kind == "plus") ok = g - b <= limit
        else if (kind == "within") ok = (g - 64 <= limit && 64 - g <= limit)
        else { print ""; exit }
        print ok ? "yes" : "NO"
    }'
}

row() { # LABEL GAME BASELINE [GOAL KIND LIMIT]
    local goal=${4:-} kind=${5:-} limit=${6:-}
    printf '%-46s %9s %9s %7s  %-12s %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$goal" \
        "$([[ -n $kind ]] && met "$2" "$3" "$kind" "$limit")"
}

# figure_row LABEL PHASE QUANTITY [GOAL KIND LIMIT]
figure_row() {
    local label=$1 phase=$2 quantity=$3
    shift 3
    row "$label" "${figure[$phase,$quantity,game]}" "${figure[$phase,$quantity,baseline]}" "$@"
}

print_table() {
    local phase stage label
    local -A phase_label=([panel]="difficulty panel" [pause]="pause" [rest]="ball at rest"
        [over]="game over" [play]="ball in flight")
    local -A stage_label=([idle]="beats, ${beat_seconds} s idle"
        [loaded]="beats, ${beat_seconds} s, $busy_processes busy" [play]="beats, ball in flight")
    echo
    echo "Start-up, median of $start_runs launches (ranges: map" \
        "game $(range_ms "${game_starts[@]}"), baseline $(range_ms "${baseline_starts[@]}") ms;" \
        "first frame game $(range_ms "${game_frames[@]}"), baseline $(range_ms "${baseline_frames[@]}") ms)."
    for phase in panel pause rest play over; do
        printf '%s: %s s measured' "$phase" "${counted_seconds[$phase]}"
        [[ $phase == play ]] && printf ' within %s s; the ball was lost %s times and launched again' \
            "${wall_seconds[$phase]}" "$lost_balls"
        echo
    done
    echo "In the idle phases the baseline beats without repainting; in flight and for the beats it" \
        "repaints every beat. The level-complete panel is not reached (see twinbreak_window_bench)."
    echo

    printf '%-46s %9s %9s %7s  %-12s %s\n' figure game baseline ratio goal met
    row "start-up: exec to first mapped window (ms)" "$(median_ms "${game_starts[@]}")" \
        "$(median_ms "${baseline_starts[@]}")" "base + 40" plus 40
    row "start-up: exec to first drawn frame (ms)" "$(median_ms "${game_frames[@]}")" \
        "$(median_ms "${baseline_frames[@]}")" "base + 40" plus 40
    for phase in panel pause rest over; do
        label=${phase_label[$phase]}
        case $phase in
        panel) figure_row "$label: CPU (% of a core)" "$phase" cpu "base + 0.03" plus 0.03 ;;
        pause | over) figure_row "$label: CPU (% of a core)" "$phase" cpu "0.00 %" at-most 0.004 ;;
        *) figure_row "$label: CPU (% of a core)" "$phase" cpu "<= 0.5 %" at-most 0.5 ;;
        esac
        figure_row "$label: X server CPU (% of a core)" "$phase" xcpu
        if [[ $phase == pause || $phase == over ]]; then
            figure_row "$label: wake-ups (per s)" "$phase" wakeups "none" at-most 0
        else
            figure_row "$label: wake-ups (per s)" "$phase" wakeups
        fi
        figure_row "$label: socket writes in ${write_seconds} s" "$phase" writes "none" at-most 0
    done
    figure_row "ball in flight: CPU (% of a core)" play cpu "<= 0.45 x" ratio 0.45
    figure_row "ball in flight: X server CPU (% of a core)" play xcpu "<= 1.00 x" ratio 1
    figure_row "key to screen, at rest: mean (ms)" rest k2s_mean "<= 8.6" at-most 8.6
    figure_row "key to screen, at rest: p99 (ms)" rest k2s_p99
    figure_row "key to screen, at rest: max (ms)" rest k2s_max "<= 17.0" at-most 17.0
    figure_row "key to screen, at rest: no drawing (of $key_events)" rest k2s_missed "none" at-most 0
    for phase in panel play; do
        label=${phase_label[$phase]}
        figure_row "$label: RSS (MiB)" "$phase" rss "base + 15" plus 15
        figure_row "$label: PSS (MiB)" "$phase" pss "base + 10" plus 10
    done
    for stage in idle loaded play; do
        label=${stage_label[$stage]}
        figure_row "$label: rate (per s)" "$stage" rate "64 +- 0.05" within 0.05
        figure_row "$label: p99 interval (ms)" "$stage" p99 "<= 17.5" at-most 17.5
        figure_row "$label: max interval (ms)" "$stage" max "<= 31" at-most 31
    done

    echo
    echo "Beside the yardstick, a QMainWindow with a File menu and three labels (ranges: map" \
        "$(range_ms "${yardstick_starts[@]}") ms, first frame $(range_ms "${yardstick_frames[@]}") ms)."
    printf '%-46s %9s %9s %7s  %-12s %s\n' figure game yardstick ratio goal met
    row "start-up: exec to first mapped window (ms)" "$(median_ms "${game_starts[@]}")" \
        "$(median_ms "${yardstick_starts[@]}")" "yard + 3" plus 3
    row "start-up: exec to first drawn frame (ms)" "$(median_ms "${game_frames[@]}")" \
        "$(median_ms "${yardstick_frames[@]}")"
    row "difficulty panel: RSS (MiB)" "${figure[panel,rss,game]}" "${figure[panel,rss,yardstick]}" \
        "yard + 2" plus 2
    row "difficulty panel: PSS (MiB)" "${figure[panel,pss,game]}" "${figure[panel,pss,yardstick]}"
}
