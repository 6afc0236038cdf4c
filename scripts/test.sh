#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then runs the unit
# and concurrency tests and the call table again under AddressSanitizer +
# UndefinedBehaviorSanitizer, the concurrency tests and the call table under
# ThreadSanitizer, and the saved-state fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build

# GUI tests need a display: each run has its own Xvfb.
with_display=(xvfb-run -a -s "-screen 0 1920x1080x24")
# Every test has a timeout of its own; one that lacks it still gets this, so
# a deadlock fails the run instead of hanging it.
run_tests=(ctest --output-on-failure --parallel "$(nproc)" --timeout 120)

"${with_display[@]}" "${run_tests[@]}" --test-dir build

# Any sanitizer report fails the run.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"

scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOZAREV_BUILD_TOOLS=OFF "-DVOZAREV_SANITIZE=address;undefined"
"${with_display[@]}" "${run_tests[@]}" --test-dir build-asan -L '^(unit|concurrency|calls)$' --no-tests=error

scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOZAREV_BUILD_TOOLS=OFF -DVOZAREV_SANITIZE=thread
# ThreadSanitizer's fixed memory layout clashes with strong address-space
# randomisation on some kernels; the run goes without it.
setarch "$(uname -m)" -R "${with_display[@]}" "${run_tests[@]}" --test-dir build-tsan -L '^(concurrency|calls)$' --no-tests=error

# Saved states from outside, fuzzed through IComponent::setState (clang, libFuzzer,
# ASan + UBSan) for a fixed number of inputs.
scripts/fuzz.sh

# The Windows module, cross-built and tested under Wine.
scripts/build-windows.sh build-win
scripts/test-windows.sh build-win
