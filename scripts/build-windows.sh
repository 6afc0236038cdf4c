#!/usr/bin/env bash
# Cross-builds the 64-bit Windows module (and, unless switched off, the host
# stand-in and the tests that run under Wine) with mingw-w64.
# Usage: scripts/build-windows.sh [build-dir] [extra cmake arguments...]
# The bundle lands in <build-dir>/VozarevReverb_artefacts/Release/VST3/Vozarev Reverb.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-win}
shift || true

juce_dir=${JUCE_DIR:-/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5}
deps=$(scripts/build-windows-deps.sh)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DJUCE_DIR="$juce_dir" \
    -DVOZAREV_MINGW_DEPS="$deps" \
    "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
