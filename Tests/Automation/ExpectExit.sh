#!/bin/sh
# Runs a command and passes when it ends with the given exit code and, when a line is given, printed that line.
# Usage: ExpectExit.sh <exit code> <whole output line, or ""> <command> [arguments...]
expected=$1
line=$2
shift 2
output=$("$@" 2>&1)
code=$?
printf '%s\n' "$output"
if [ "$code" -ne "$expected" ]; then
    echo "ExpectExit: the exit code was $code, not $expected."
    exit 1
fi
if [ -n "$line" ] && ! printf '%s\n' "$output" | grep -qxF -- "$line"; then
    echo "ExpectExit: no output line reads \"$line\"."
    exit 1
fi
exit 0
