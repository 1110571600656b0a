#!/usr/bin/env bash
# Configures and builds Tinzel into ./build (Release, Ninja when available).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
generator=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
# Ninja's AUTOMOC step only re-scans when a file it already knows changes, so a header added
# to an existing build tree would go without its moc code. When the set of sources changed,
# drop the moc timestamps so that every target re-scans its folder.
listing=$(find src tests bench -name '*.h' -o -name '*.cpp' | sort | md5sum)
if [ -f build/.source-listing ] && [ "$(cat build/.source-listing)" != "$listing" ]; then
    find build -path '*_autogen/timestamp' -delete
fi
cmake --build build --parallel "$(nproc)" "$@"
echo "$listing" > build/.source-listing
