#!/usr/bin/env bash
# Launch-to-first-paint of the main window for two builds, and the first Ctrl+3 to the first
# template drawn for the second: runs bench/bench_templatepage of each build directory under a
# private Xvfb screen, taking turns so that changes in machine load hit both builds alike.
#
#   scripts/measure-startup.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR [ROUNDS]
#
# Each round launches each build 20 times and keeps the median; the summary is the median of
# the rounds' medians, in milliseconds.
set -u
before=$1; after=$2; rounds=${3:-3}
for t in Xvfb; do command -v $t >/dev/null || { echo "needs $t"; exit 2; }; done
disp=:$((100 + RANDOM % 100))
Xvfb $disp -screen 0 1920x1080x24 >/dev/null 2>&1 & xp=$!
trap 'kill $xp 2>/dev/null' EXIT
sleep 1

median_of() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
launch_median() {
    DISPLAY=$disp "$1/bench/bench_templatepage" --benchmark_filter=LaunchToFirstPaint 2>/dev/null \
        | awk '/manual_time_median/ { print $2 }'
}

b_all=(); a_all=()
for r in $(seq 1 "$rounds"); do
    b=$(launch_median "$before"); a=$(launch_median "$after")
    [ -n "$b" ] && [ -n "$a" ] || { echo "round $r: a build gave no figure, skipped"; continue; }
    echo "round $r: before ${b} ms, after ${a} ms"
    b_all+=("$b"); a_all+=("$a")
done
b_med=$(printf '%s\n' "${b_all[@]}" | median_of)
a_med=$(printf '%s\n' "${a_all[@]}" | median_of)
echo "launch -> first paint, median: before ${b_med} ms, after ${a_med} ms," \
     "difference $(awk -v a="$a_med" -v b="$b_med" 'BEGIN { print a - b }') ms"
DISPLAY=$disp "$after/bench/bench_templatepage" --benchmark_filter=FirstTemplateDrawn 2>/dev/null \
    | awk '/manual_time_median/ { print "first Ctrl+3 -> first template drawn, median: " $2 " ms" }'
