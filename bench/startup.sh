#!/usr/bin/env bash
# Start-up of the real game under Xvfb: from exec to the goal thumbnail's creation line (the
# screen is then ready), ten runs after one warm-up; prints the minimum, the median and the
# resident memory at that moment.
set -euo pipefail
game=${1:?usage: startup.sh path/to/vardello}
runs=${RUNS:-10}
display=:${STARTUP_DISPLAY:-97}

Xvfb "$display" -noreset -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done

# Runs the game once; prints "milliseconds rss_kib".
run_once() {
    local fifo="$work/out" start end rss pid line
    rm -f "$fifo"
    mkfifo "$fifo"
    start=$(date +%s%N)
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$game" >"$fifo" 2>/dev/null &
    pid=$!
    end=""
    while IFS= read -r line; do
        if [[ $line == "createRenderObject(.) invoked @"* ]]; then
            end=$(date +%s%N)
            rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
            break
        fi
    done <"$fifo"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$end" ] || { echo "the game never became ready" >&2; exit 1; }
    echo "$(((end - start) / 1000000)) $rss"
}

run_once >/dev/null # warm-up: caches, fonts, the X server
results=()
for _ in $(seq "$runs"); do
    results+=("$(run_once)")
done
printf '%s\n' "${results[@]}" | sort -n | awk -v runs="$runs" '
    { ms[NR] = $1; rss[NR] = $2 }
    END {
        median = (runs % 2) ? ms[(runs + 1) / 2] : (ms[runs / 2] + ms[runs / 2 + 1]) / 2
        maxrss = 0; for (i = 1; i <= NR; i++) if (rss[i] > maxrss) maxrss = rss[i]
        printf "start-up to ready screen over %d runs: min %d ms, median %.1f ms; resident memory %.1f MB (largest)\n", runs, ms[1], median, maxrss / 1024
    }'
