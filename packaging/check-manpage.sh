#!/usr/bin/env bash
# Checks the manual page written from the program's help: groff reads it without a warning,
# and it has a section for every command that `tinzel --help` lists.
#
#   check-manpage.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2
warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    echo "$page: groff warns:" >&2
    echo "$warnings" >&2
    exit 1
fi
commands=$(QT_QPA_PLATFORM=offscreen "$program" --help 2>/dev/null |
    awk '/^Commands:$/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "'$program --help' lists no commands" >&2; exit 1; }
status=0
for command in $commands; do
    if ! grep -qx ".SH \"TINZEL ${command^^}\"" "$page"; then
        echo "$page: no section for '$command'" >&2
        status=1
    fi
done
exit $status
