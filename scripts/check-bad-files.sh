#!/usr/bin/env bash
# Builds the bad-input tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs them: FIFOs, links to devices, headers that declare billions of pixels,
# truncated JPEGs, decodes held while their owners are destroyed, racing batch exports, full
# disks and exclusive creation, FIFOs as palettes and profiles, truncated plugins, out-of-range
# palette values, shared decode memory, and the program ending while decodes run.
# Slower than the normal suite, so not part of .ci/run. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
generator=()
if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINZEL_SANITIZER=address,undefined -DTINZEL_BUILD_BENCHMARKS=OFF >/dev/null
tests=(tst_badinput tst_imagecache tst_colorextractor tst_editordestruction
       tst_atomicfilewriter tst_filereaders tst_pluginloader tst_paletteformats
       tst_swatchformats tst_gradientprofile tst_decodebudget tst_librarygate)
cmake --build build-asan --parallel "$(nproc)" --target "${tests[@]}"
# Any finding fails the run: UBSan stops at its first report instead of carrying on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
cd build-asan
ctest --output-on-failure -R "^($(IFS='|'; echo "${tests[*]}"))\$" "$@"
