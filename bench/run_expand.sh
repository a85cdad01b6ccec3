#!/usr/bin/env bash
# Builds and runs the expansion benchmark: expand(f*(f+1)) through pelqcli,
# timed beside FLINT's fmpz_mpoly_mul of the same polynomials. FLINT
# (Debian's libflint-dev) is installed by the set-up, which the engine's
# integer factorisation loads beyond its own sieve; it is linked into the
# benchmark programs only.
#   bench/run_expand.sh [runs [N]]   (build folder: build-bench, or $ZARN_BENCH_BUILD)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages libflint-dev
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "$(jobs_count)" --target bench_expand pelqcli >/dev/null
"$folder/bench/bench_expand" "${1:-3}" "${2:-20}"
