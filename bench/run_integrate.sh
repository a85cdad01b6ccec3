#!/usr/bin/env bash
# Builds and runs the integration benchmark (integrate in-process against
# SymPy's integrate). SymPy is needed by this benchmark alone: Debian's
# python3-sympy is installed here when missing (as root), never by the
# engine's own set-up.
#   bench/run_integrate.sh [runs]   (build folder: build-bench, or $ZARN_BENCH_BUILD)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages python3-sympy
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "$(jobs_count)" --target bench_integrate >/dev/null
"$folder/bench/bench_integrate" "${1:-3}"
