#!/usr/bin/env bash
# Builds the saved-state fuzz target with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs it for a fixed number of
# inputs (deterministic for a given seed), starting from the seed states in
# tests/fuzz/seeds. Any crash, sanitizer report or lost setting fails the run.
# Usage: scripts/fuzz.sh [runs] [extra libFuzzer arguments...]
#   FUZZ_TIME_LIMIT=7200 scripts/fuzz.sh 50000000 -jobs=8 -workers=8   # a longer hunt
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-500000}
shift || true

scripts/install-deps.sh build tests fuzz

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVOZAREV_BUILD_TOOLS=OFF "-DVOZAREV_SANITIZE=address;undefined" -DVOZAREV_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target vozarev-state-fuzzer

# New inputs the run finds go to a scratch corpus, and an input that fails to
# build-fuzz/; the committed seeds stay as they are.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan.supp"
# The whole run has a limit too, so that a hang fails it: the default count
# takes well under a minute. A longer hunt sets FUZZ_TIME_LIMIT (seconds).
timeout "${FUZZ_TIME_LIMIT:-900}" build-fuzz/tests/fuzz/vozarev-state-fuzzer "$corpus" tests/fuzz/seeds \
    -runs="$runs" -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=4096 -artifact_prefix=build-fuzz/ \
    -dict=tests/fuzz/state.dict -print_final_stats=1 "$@"
