#!/usr/bin/env bash
# Builds and runs the expansion benchmark: expand(f*(f+1)) through pelqcli,
# timed beside FLINT's fmpz_mpoly_mul of the same polynomials. FLINT is needed by this benchmark alone: it is
# installed here when missing (Debian's libflint-dev, as root), never by
# the engine's own set-up.
#   bench/run_expand.sh [runs [N]]   (build folder: build-bench, or $ZARN_BENCH_BUILD)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages libflint-dev
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "$(jobs_count)" --target bench_expand pelqcli >/dev/null
"$folder/bench/bench_expand" "${1:-3}" "${2:-20}"
