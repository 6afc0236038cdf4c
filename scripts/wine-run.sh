#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest (the Windows build's emulator).
# Wine may start background programs (services, the desktop) that inherit our
# output; were that CTest's pipe, CTest would wait for them forever. So the
# program writes to a file, which is printed once it has exited.
set -uo pipefail
export WINEDEBUG=${WINEDEBUG:--all}

output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
