#!/usr/bin/env bash
# Builds and runs the whole-process benchmark: pelqcli on a Cas.txt against
# a program linked to FLINT alone (bench/flint_peer.cpp) on the same work
# (gcd, factor, the products N=10 and N=20), in turns, with processor time,
# wall time and peak memory of each process. FLINT (Debian's libflint-dev)
# is linked into the engine too, so the set-up installs it.
#   bench/run_whole_process.sh [runs [workload ...]]
#   (build folder: build-bench, or $ZARN_BENCH_BUILD)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
cmake -S "$ZARN_ROOT" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF >/dev/null
cmake --build "$folder" -j "${ZARN_BENCH_JOBS:-$(jobs_count)}" --target bench_whole_process >/dev/null
"$folder/bench/bench_whole_process" "${1:-7}" "${@:2}"
