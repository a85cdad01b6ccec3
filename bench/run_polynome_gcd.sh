#!/usr/bin/env bash
# Builds and runs the sparse gcd benchmark (polynome_gcd against
# FLINT's fmpz_mpoly_gcd). FLINT (Debian's libflint-dev) is
# installed by the set-up, which the engine's integer factorisation loads
# beyond its own sieve; it is linked into the benchmark programs only.
#   bench/run_polynome_gcd.sh [runs]   (build folder: build-bench, or $ZARN_BENCH_BUILD)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages libflint-dev
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "$(jobs_count)" --target bench_polynome_gcd >/dev/null
"$folder/bench/bench_polynome_gcd" "${1:-5}"
