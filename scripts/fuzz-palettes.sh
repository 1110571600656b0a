#!/usr/bin/env bash
# Fuzzes the palette readers with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# Builds ./build-fuzz with clang, seeds one corpus per format with small well-formed files, and
# runs RUNS mutants (default 5000) through each reader. A crash, a sanitizer report, a read that
# fails yet returns colours, or colours that do not survive being written again stops the run
# with the input saved as build-fuzz/crash-*.
#   bash scripts/fuzz-palettes.sh [RUNS] [FORMAT...]
# Formats: aco swatches swatches-json act hex ase gpl json (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-5000}
[ $# -gt 0 ] && shift
formats=("$@")
[ ${#formats[@]} -eq 0 ] && formats=(aco swatches swatches-json act hex ase gpl json)
command -v clang++ >/dev/null || { echo "fuzz-palettes: clang++ is needed for libFuzzer" >&2; exit 1; }

generator=()
if [ ! -f build-fuzz/CMakeCache.txt ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTINZEL_SANITIZER=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DTINZEL_BUILD_FUZZERS=ON -DTINZEL_BUILD_TESTS=OFF -DTINZEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target palette_fuzzer tinzel_zip -j "${JOBS:-2}"

# Seeds: small files of each format as their descriptions lay them out.
python3 - build-fuzz/corpus <<'PY'
import io, json, os, struct, sys, zipfile
root = sys.argv[1]
def put(fmt, name, data):
    os.makedirs(os.path.join(root, fmt), exist_ok=True)
    with open(os.path.join(root, fmt, name), 'wb') as f:
        f.write(data)
def aco_color(space, *words):
    return struct.pack('>5H', space, *(list(words) + [0] * (4 - len(words))))
def aco_name(text):
    units = text.encode('utf-16-be')
    return struct.pack('>I', len(units) // 2 + 1) + units + b'\0\0'
colors = [aco_color(0, 65535, 32896, 0), aco_color(1, 21845, 65535, 65535),
          aco_color(2, 0, 65535, 65535, 65535), aco_color(7, 5000, 2000, (-6000) & 0xffff),
          aco_color(8, 5000)]
v1 = struct.pack('>2H', 1, len(colors)) + b''.join(colors)
v2 = struct.pack('>2H', 2, len(colors)) + b''.join(c + aco_name('c%d' % i) for i, c in enumerate(colors))
put('aco', 'v1', v1); put('aco', 'v1v2', v1 + v2); put('aco', 'v2', v2)
table = bytes(range(256)) * 3
put('act', 'plain', table)
put('act', 'count', table + struct.pack('>2H', 12, 3))
put('hex', 'list', b'ff8000\n#0080FF\r\n\n123456\n')
swatches = [{'name': 'Seed', 'swatches': [None, {'hue': 0.1, 'saturation': 0.5, 'brightness': 0.9,
             'alpha': 1, 'colorSpace': 0}, {'hue': 0.6, 'saturation': 1, 'brightness': 0.3,
             'alpha': 1, 'colorSpace': 0}]}]
text = json.dumps(swatches).encode()
put('swatches-json', 'grid', text)
for method, name in ((zipfile.ZIP_DEFLATED, 'deflated'), (zipfile.ZIP_STORED, 'stored')):
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', method) as z:
        z.writestr('Swatches.json', text)
    put('swatches', name, out.getvalue())
def ase_name(text):
    units = text.encode('utf-16-be')
    return struct.pack('>H', len(units) // 2 + 1) + units + b'\0\0'
def ase_block(kind, body):
    return struct.pack('>HI', kind, len(body)) + body
blocks = [ase_block(0xC001, ase_name('Group')),
          ase_block(1, ase_name('red') + b'RGB ' + struct.pack('>3fH', 1, 0, 0, 2)),
          ase_block(1, ase_name('cmyk') + b'CMYK' + struct.pack('>4fH', 0, 1, 1, 0, 2)),
          ase_block(1, ase_name('lab') + b'LAB ' + struct.pack('>3fH', 0.5, 20, -60, 2)),
          ase_block(1, ase_name('grey') + b'Gray' + struct.pack('>fH', 0.5, 2)),
          ase_block(0xC002, b'')]
put('ase', 'group', b'ASEF' + struct.pack('>2HI', 1, 0, len(blocks)) + b''.join(blocks))
put('gpl', 'palette', b'GIMP Palette\nName: Seed\nColumns: 2\n#\n255 128   0\torange\n  0  0 255\tblue\n')
put('json', 'palette', json.dumps({'name': 'Seed', 'colors': ['#ff8000', {'r': 1, 'g': 2, 'b': 3}]}).encode())
put('json', 'tailwind', json.dumps({'palette': {'100': '#ff8000', '200': '#0080ff'}}).encode())
PY

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
summary=()
for format in "${formats[@]}"; do
    corpus=build-fuzz/corpus/$format
    mkdir -p "$corpus"
    log=build-fuzz/fuzz-$format.log
    echo "fuzz-palettes: $format, $runs runs"
    if ! TINZEL_FUZZ_FORMAT=$format build-fuzz/tests/fuzz/palette_fuzzer -runs="$runs" \
        -max_len=65536 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/ \
        -print_final_stats=1 "$corpus" >"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "fuzz-palettes: $format FAILED (log: $log)" >&2
        exit 1
    fi
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -1)
    summary+=("$format: $done_line, corpus $(ls "$corpus" | wc -l) files")
done
printf 'fuzz-palettes: %s\n' "${summary[@]}"
