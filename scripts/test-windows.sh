#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, in a fresh 64-bit Wine prefix made
# for this run and removed after it, on its own Xvfb display.
# Usage: scripts/test-windows.sh [build-dir] [extra ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-win}
shift || true

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

cat > "$scratch/run-under-display.sh" <<'INNER'
set -euo pipefail
build_dir=$1
shift
# One server and one set of Wine's services for the whole run: otherwise every
# test program starts its own (seconds each).
mkdir -p "$WINEPREFIX"
wineserver --persistent
wineboot --init >/dev/null 2>&1
# Without a window manager, managed windows make every close wait seconds.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
# Under load Wine now and then fails to start a child process at all
# (STATUS_DLL_INIT_FAILED); a test that fails gets one more run, so only a
# failure that repeats counts. A test without a timeout of its own gets one
# here, so a deadlock fails the run instead of hanging it.
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 120 --repeat until-pass:2 "$@"
INNER

xvfb-run -a -s "-screen 0 1920x1080x24" bash "$scratch/run-under-display.sh" "$build_dir" "$@"
