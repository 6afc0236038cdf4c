#!/usr/bin/env bash
# Builds, then runs every benchmark program under build/tests (the executables
# named *-benchmark) and prints their figures. Extra arguments go to each
# program, e.g. --benchmark_filter=processBlock.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build tests
scripts/build.sh build >/dev/null

mapfile -t benchmarks < <(find build/tests -type f -name '*-benchmark' -perm -u+x | sort)
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "No benchmark programs under build/tests" >&2
    exit 1
fi

# Editor benchmarks draw: give them a display when there is none.
run=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi

for benchmark in "${benchmarks[@]}"; do
    echo "== $benchmark"
    "${run[@]}" "$benchmark" "$@"
done
