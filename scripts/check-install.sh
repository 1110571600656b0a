#!/usr/bin/env bash
# Builds the Debian package and checks what it installs, without installing anything: the
# package is unpacked into a temporary root and the program is run from there. Catches a
# missing install rule, a path of the build machine left in a binary, and a program that
# cannot find its files or plugins once installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
cmake --build build --target window_check
deb=$(ls build/tinzel_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail() { echo "check-install: $*" >&2; exit 1; }

program=$root/usr/bin/tinzel
version=$(dpkg-deb -f "$deb" Version)
[ "$("$program" --version)" = "tinzel ${version%-*}" ] ||
    fail "'tinzel --version' says '$("$program" --version)', the package is $version"

# No path of this checkout or its build in anything installed (QStringLiteral texts are
# UTF-16, hence both encodings).
while IFS= read -r -d '' file; do
    for encoding in s l; do
        if strings -a -e "$encoding" "$file" | grep -qF "$PWD"; then
            fail "${file#"$root"} names $PWD"
        fi
    done
done < <(find "$root" -type f -print0)

# A photo of three colours, read through the installed codec plugin.
convert -size 60x40 xc:'#D03030' -fill '#3050D0' -draw 'rectangle 0,0 19,39' \
    -fill '#30A050' -draw 'rectangle 20,0 39,39' "$root/photo.png"
palette=$("$program" extract --count 3 "$root/photo.png")
for colour in '#D03030' '#3050D0' '#30A050'; do
    grep -qE "^  $colour +33\.3%$" <<<"$palette" ||
        fail "unexpected palette of a red, green and blue photo: $palette"
done

# The window, from beside the installed program: a theme and a template from share/tinzel, the
# web view from the installed plugins. Run from an empty folder, so that no resources/ folder
# of the working directory is found instead.
cp build/window_check "$root/usr/bin/"
mkdir -p "$root/home"
found=$(cd "$root/home" && QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
    HOME=$root/home XDG_CONFIG_HOME=$root/home/.config "$root/usr/bin/window_check" \
    2>"$root/window.log") || fail "$(grep -h 'window_check:' "$root/window.log")"
echo "${found//$root/}"
grep -qx "themes: $root/usr/share/tinzel/themes" <<<"$found" ||
    fail "the themes did not come from the package"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root"/usr/share/applications/*.desktop
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml
fi
echo "check-install: $deb installs and runs"
