#!/usr/bin/env bash
# Starts Tinzel on a private Xvfb screen (1920x1080) with fresh settings, presses the
# given keys (xdotool names such as ctrl+2 or ctrl+t) and saves a screenshot.
#
#   bash scripts/screenshot.sh shot.png [KEYS...]
set -euo pipefail
out=$1; shift
cd "$(dirname "$0")/.."
[ -x build/tinzel ] || bash scripts/build.sh --target tinzel
display=:$((150 + RANDOM % 100))
home=$(mktemp -d)
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 & xvfb=$!
trap 'kill $app $xvfb 2>/dev/null; rm -rf "$home"' EXIT
sleep 1
DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config QTWEBENGINE_DISABLE_SANDBOX=1 \
    ./build/tinzel >"$home/log" 2>&1 & app=$!
sleep "${WAIT:-3}"
for key in "$@"; do
    DISPLAY=$display xdotool key --clearmodifiers "$key"
    sleep "${SETTLE:-1}"
done
DISPLAY=$display import -window root "$out"
echo "saved $out"
