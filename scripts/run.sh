#!/usr/bin/env bash
# Builds Tinzel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target tinzel
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tinzel is built, but there is no display to show it on: run it on a desktop, or under a virtual screen with: xvfb-run -a -s \"-screen 0 1920x1080x24\" bash scripts/run.sh" >&2
    exit 1
fi
exec ./build/tinzel "$@"
