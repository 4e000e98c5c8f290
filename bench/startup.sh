#!/usr/bin/env bash
# Start-up of the real game under Xvfb, side by side with what a player compares it to: an empty
# Qt Widgets window of the same size (the cost of Qt and X alone), that window showing one line of
# text (what any window with words in it pays on top: font set-up, font files, shaping; the fair
# yardstick) and, when it is installed, another small puzzle game (/usr/games/sgt-fifteen, a GTK
# program). They run interleaved, one round after another on one Xvfb, after one warm-up run
# each, so that a busy machine slows them alike; each figure is compared within its round and the
# pair ratios are summarised.
#
# Measured from outside by startup_probe: exec to the first top-level window mapped, exec to the
# game's ready line (the goal thumbnail's creation line: the board and the goal are then being
# shown), and resident memory SETTLE milliseconds (default 200) after the game's ready line or
# the others' mapping, when each has painted what it shows. Then one instrumented run of the
# game's own start-up (startup_trace) shows where the time goes.
#
#   bench/startup.sh path/to/vardello [folder of the startup_* helpers]
#
# PAIRS (default 15) sets the rounds, STARTUP_DISPLAY (default 97) the Xvfb display number,
# STARTUP_PEER the peer program (an empty value leaves it out).
set -euo pipefail
game=${1:?usage: startup.sh path/to/vardello [helpers folder]}
tools=${2:-$(dirname "$game")/../bench/startup}
rounds=${PAIRS:-15}
settle=${SETTLE:-200}
display=:${STARTUP_DISPLAY:-97}
peer=${STARTUP_PEER-/usr/games/sgt-fifteen}
ready='createRenderObject(.) invoked @'

for tool in startup_probe startup_bare startup_text startup_trace; do
    if [ ! -x "$tools/$tool" ]; then
        echo "startup.sh: $tools/$tool is missing (build the benchmarks first)" >&2
        exit 1
    fi
done
peerName=""
if [ -n "$peer" ] && [ -x "$peer" ]; then
    peerName=$(basename "$peer")
else
    peer=""
fi

Xvfb "$display" -noreset -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# The peer keeps no settings between runs that matter here; its own environment stays as is.

# Prints "mapped_us ready_us rss_kib cpu_us" of one run.
probe() {
    local result
    result=$("$tools/startup_probe" "$@" | sed -n 1p) || {
        echo "startup.sh: no window or no ready line from: ${*: -1}" >&2
        exit 1
    }
    sed -E 's/map_us=([-0-9]+) ready_us=([-0-9]+) rss_kib=([-0-9]+) cpu_us=([-0-9]+)/\1 \2 \3 \4/' \
        <<<"$result"
}
runGame() { probe --ready "$ready" --settle "$settle" -- "$game"; }
runBare() { probe --ready "startup-mark first-frame" --settle "$settle" -- "$tools/startup_bare"; }
runText() { probe --ready "startup-mark first-frame" --settle "$settle" -- "$tools/startup_text"; }
runPeer() { if [ -n "$peer" ]; then probe --settle "$settle" -- "$peer"; else echo "- - - -"; fi; }

# Warm-up: caches, fonts, the X server's first clients.
runGame >/dev/null
runBare >/dev/null
runText >/dev/null
runPeer >/dev/null

rows=()
for round in $(seq "$rounds"); do
    rows+=("$round $(runGame) $(runBare) $(runText) $(runPeer)")
done
load=$(cut -d' ' -f1-3 /proc/loadavg)

printf '%s\n' "${rows[@]}" | awk -v rounds="$rounds" -v peer="$peerName" -v display="$display" \
    -v load="$load" -v settle="$settle" '
    function sortNumbers(a, n,    i, j, t) {
        for (i = 2; i <= n; i++) {
            t = a[i]
            for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]
            a[j + 1] = t
        }
    }
    function median(a, n,    c, i) {
        for (i = 1; i <= n; i++) c[i] = a[i]
        sortNumbers(c, n)
        return (n % 2) ? c[(n + 1) / 2] : (c[n / 2] + c[n / 2 + 1]) / 2
    }
    function spread(a, n,    c, i) {
        for (i = 1; i <= n; i++) c[i] = a[i]
        sortNumbers(c, n)
        return sprintf("%.2f / %.2f / %.2f", c[1], median(a, n), c[n])
    }
    function verdict(value, limit) { return value <= limit ? "met" : "NOT met" }
    {
        n++
        gameMap[n] = $2 / 1000; gameReady[n] = $3 / 1000; gameRss[n] = $4 / 1024; gameCpu[n] = $5 / 1000
        bareMap[n] = $6 / 1000; bareFrame[n] = $7 / 1000; bareRss[n] = $8 / 1024; bareCpu[n] = $9 / 1000
        textMap[n] = $10 / 1000; textFrame[n] = $11 / 1000; textRss[n] = $12 / 1024; textCpu[n] = $13 / 1000
        if (peer != "") { peerMap[n] = $14 / 1000; peerRss[n] = $16 / 1024; peerCpu[n] = $17 / 1000 }
        readyOverText[n] = gameReady[n] / textMap[n]
        mapOverText[n] = gameMap[n] / textMap[n]
        rssOverText[n] = gameRss[n] - textRss[n]
        readyOverBare[n] = gameReady[n] / bareMap[n]
        readyOverBareFrame[n] = gameReady[n] / bareFrame[n]
        mapOverBare[n] = gameMap[n] / bareMap[n]
        rssOverBare[n] = gameRss[n] - bareRss[n]
        if (peer != "") {
            readyOverPeer[n] = gameReady[n] / peerMap[n]
            rssOverPeer[n] = gameRss[n] - peerRss[n]
        }
    }
    END {
        printf "start-up side by side: %d interleaved rounds on one Xvfb %s (1600x1000, -noreset), load average %s\n", n, display, load
        printf "  %-24s %14s %14s %12s %12s\n", "medians", "exec->mapped", "exec->ready", "resident*", "cpu time**"
        printf "  %-24s %11.1f ms %11.1f ms %8.1f MiB %9.1f ms\n", "vardello", median(gameMap, n), median(gameReady, n), median(gameRss, n), median(gameCpu, n)
        printf "  %-24s %11.1f ms %14s %8.1f MiB %9.1f ms\n", "bare Qt Widgets window", median(bareMap, n), sprintf("(%.1f ms)", median(bareFrame, n)), median(bareRss, n), median(bareCpu, n)
        printf "  %-24s %11.1f ms %14s %8.1f MiB %9.1f ms\n", "text window (one line)", median(textMap, n), sprintf("(%.1f ms)", median(textFrame, n)), median(textRss, n), median(textCpu, n)
        if (peer != "")
            printf "  %-24s %11.1f ms %14s %8.1f MiB %9.1f ms\n", peer, median(peerMap, n), "(drawn at map)", median(peerRss, n), median(peerCpu, n)
        else
            printf "  (no /usr/games/sgt-fifteen here: the peer is left out)\n"
        printf "  (in brackets for the bare and text windows: exec to the first frame painted. *resident: %d ms after\n", settle
        printf "  the ready line, or after the window mapped. **cpu time: all threads, up to the ready\n"
        printf "  line or the mapping; on a busy machine the steadier figure.)\n"
        printf "  pair by pair, min / median / max:\n"
        if (peer != "")
            printf "    vardello ready / %s mapped: %s x (target <= 1.0: %s)\n", peer, spread(readyOverPeer, n), verdict(median(readyOverPeer, n), 1.0)
        printf "    vardello ready / text window mapped: %s x (target <= 1.5: %s; goal <= 1.3: %s)\n", spread(readyOverText, n), verdict(median(readyOverText, n), 1.5), verdict(median(readyOverText, n), 1.3)
        printf "    vardello resident - text window: %s MiB (target <= +6: %s; goal <= +4: %s)\n", spread(rssOverText, n), verdict(median(rssOverText, n), 6.0), verdict(median(rssOverText, n), 4.0)
        printf "    vardello mapped / text window mapped: %s x (no target)\n", spread(mapOverText, n)
        printf "    vardello ready / bare window mapped: %s x (no target: the text window is the yardstick)\n", spread(readyOverBare, n)
        printf "    vardello mapped / bare window mapped: %s x (target <= 1.2: %s)\n", spread(mapOverBare, n), verdict(median(mapOverBare, n), 1.2)
        printf "    vardello ready / bare window first frame painted: %s x (no target)\n", spread(readyOverBareFrame, n)
        printf "    vardello resident - bare window: %s MiB (no target)\n", spread(rssOverBare, n)
        if (peer != "")
            printf "    vardello resident - %s: %s MiB\n", peer, spread(rssOverPeer, n)
    }'

# One instrumented run: the game's start-up steps, each stamped as its mark reaches the probe.
trace=$("$tools/startup_probe" --ready "$ready" --mark pictures-decoded "=> All images loaded in " \
    --until ready-frame -- "$tools/startup_trace") || {
    echo "startup.sh: the instrumented run never became ready" >&2
    exit 1
}
awk '
    /^map_us=/ { split($1, m, "="); split($2, r, "="); mapped = m[2] / 1000; readyLine = r[2] / 1000; next }
    /^mark_us / { split($2, kv, "="); name[++k] = kv[1]; at[k] = kv[2] / 1000 }
    END {
        printf "where the time goes (one instrumented run, ms from exec):"
        for (i = 1; i <= k; i++) {
            if (!shownMap && at[i] > mapped) { printf " window-mapped %.1f;", mapped; shownMap = 1 }
            printf " %s %.1f;", name[i], at[i]
        }
        if (!shownMap) printf " window-mapped %.1f;", mapped
        printf " (ready line %.1f)\n", readyLine
    }' <<<"$trace"
