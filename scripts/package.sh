#!/usr/bin/env bash
# Builds the Debian package build/tinzel_<version>-<revision>_<arch>.deb with CPack, then
# checks it with lintian when lintian is installed. Install it with
# `sudo apt-get install ./build/tinzel_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the package holds: the program, its plugins, the files it reads and the documentation.
bash scripts/build.sh --target tinzel tinzel_codecs tinzel_raw tinzel_webview \
    tinzel_runtime_files tinzel_manpage tinzel_changelog
rm -f build/tinzel_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/tinzel_*.deb)
echo "package: $deb"
if command -v lintian >/dev/null; then
    # Errors fail the build; warnings are shown.
    lintian --fail-on error --info "$deb"
fi
