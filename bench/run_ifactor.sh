#!/usr/bin/env bash
# Builds and runs the integer factorisation benchmark: ifactor through the
# engine and, in the same run, PARI/GP's factor on the same numbers, row by
# row (balanced semiprimes of 18 to 60 digits, ten per size; products of
# many small primes; 2^128+1), both checked against the known primes. gp is
# needed by this benchmark alone: it is installed here when missing
# (Debian's pari-gp, as root), never by the engine's own set-up, and never
# linked.
#   bench/run_ifactor.sh [runs [digits]]   (digits: a list such as 20,30,40)
#   (build folder: build-bench, or $ZARN_BENCH_BUILD; compile jobs:
#    $ZARN_BENCH_JOBS, by default one per processor)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages pari-gp
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "${ZARN_BENCH_JOBS:-$(jobs_count)}" --target bench_ifactor >/dev/null
if [ -n "${2:-}" ]; then
  "$folder/bench/bench_ifactor" --runs "${1:-3}" --digits "$2"
else
  "$folder/bench/bench_ifactor" --runs "${1:-3}"
fi
