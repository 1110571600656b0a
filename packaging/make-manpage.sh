#!/usr/bin/env bash
# Writes the manual page from the program's own help: the overview that `tinzel --help` prints
# and, for each command it lists, `tinzel COMMAND --help`. A new command or option therefore
# reaches the page without editing it.
#
#   make-manpage.sh PROGRAM OUTPUT
set -euo pipefail
program=$1
out=$2
export QT_QPA_PLATFORM=offscreen

# help_to_roff MODE: the help text on stdin as manual page source. MODE "overview" gives the
# SYNOPSIS, DESCRIPTION, COMMANDS and OPTIONS sections and leaves out the exit status; "exit"
# gives only the exit status; a command's name gives that command's section.
help_to_roff() {
    awk -v mode="$1" '
    function esc(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        return s
    }
    function line(s) {
        if (s ~ /^[.\047]/) s = "\\&" s
        print s
    }
    # The term of an entry: option names bold, their <ARGUMENT> italic.
    function term(s,    n, parts, i, out, p) {
        n = split(s, parts, " ")
        out = ""
        for (i = 1; i <= n; i++) {
            p = parts[i]
            if (p ~ /^</) p = "\\fI" esc(p) "\\fR"
            else p = "\\fB" esc(p) "\\fR"
            out = out (i > 1 ? " " : "") p
        }
        return out
    }
    function usage(s,    rest, name) {
        sub(/^Usage: /, "", s)
        name = (mode == "overview") ? "tinzel" : "tinzel " mode
        rest = substr(s, length(name) + 1)
        line("\\fB" esc(name) "\\fR" esc(rest))
    }
    NR == 1 && /^Usage: / {
        if (mode == "overview") print ".SH SYNOPSIS"
        else if (mode != "exit") printf ".SH \"%s\"\n", toupper("tinzel " mode)
        if (mode != "exit") { usage($0); described = 0 }
        next
    }
    /^Exit status:/ { exiting = 1 }
    exiting {
        if (mode == "exit") {
            if (!started) { print ".SH \"EXIT STATUS\""; started = 1 }
            text = $0
            sub(/^Exit status: */, "", text)
            line(esc(text))
        }
        next
    }
    mode == "exit" { next }
    /^$/ { section = ""; next }
    /^[A-Z][A-Za-z ]*:$/ {
        section = substr($0, 1, length($0) - 1)
        if (mode == "overview") printf ".SH %s\n", toupper(section)
        else printf ".SS %s\n", section
        next
    }
    section != "" && /^  [^ ]/ {
        entry = substr($0, 3)
        split(entry, cols, /  +/)
        print ".TP"
        line(term(cols[1]))
        text = entry
        sub(/^[^ ]+( [^ ]+)*  +/, "", text)
        if (text != entry) line(esc(text))
        next
    }
    section != "" && /^    +[^ ]/ {
        text = $0
        sub(/^ +/, "", text)
        line(esc(text))
        next
    }
    {
        if (!described) {
            if (mode == "overview") print ".SH DESCRIPTION"
            else print ".PP"
            described = 1
        }
        line(esc($0))
    }
    '
}

overview=$("$program" --help 2>/dev/null)
version=$("$program" --version 2>/dev/null)
commands=$(awk '/^Commands:$/ { on = 1; next } on && /^$/ { exit } on && /^  [a-z]/ { print $1 }' \
    <<<"$overview")
if [ -z "$commands" ]; then
    echo "make-manpage: '$program --help' lists no commands" >&2
    exit 1
fi

{
    printf '.TH TINZEL 1 "" "%s" "User Commands"\n' "$version"
    printf '.SH NAME\ntinzel \\- color palette workbench for designers\n'
    help_to_roff overview <<<"$overview"
    for command in $commands; do
        help=$("$program" "$command" --help 2>/dev/null) || {
            echo "make-manpage: '$program $command --help' failed" >&2
            exit 1
        }
        help_to_roff "$command" <<<"$help"
    done
    help_to_roff exit <<<"$overview"
} >"$out.tmp"
mv "$out.tmp" "$out"
