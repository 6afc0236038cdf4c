#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

# GUI tests need a display: the whole suite runs under its own Xvfb.
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The Windows module, cross-built and tested under Wine.
scripts/build-windows.sh build-win
scripts/test-windows.sh build-win
