#!/usr/bin/env bash
# Builds and runs the interpreter benchmark: the table of workloads through
# the engine and through PARI/GP, and the engine's times in two builds
# without guards (no stack guard; neither stack guard nor interruption
# check), which give the guards' cost. gp is needed by this benchmark alone:
# it is installed here when missing (Debian's pari-gp, as root), never by the
# engine's own set-up, and never linked.
#   bench/run_interpreter.sh [runs [workload]]
#   (build folders: build-bench, build-bench-nostackguard, build-bench-noguards,
#    or $ZARN_BENCH_BUILD with the same suffixes)
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

install_missing_packages pari-gp
folder="${ZARN_BENCH_BUILD:-$ZARN_ROOT/build-bench}"
build() {
  local dir="$1"
  shift
  cmake -S "$ZARN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs_count)" --target bench_interpreter >/dev/null
}
build "$folder" -DZARN_STACK_GUARD=ON -DZARN_INTERRUPTION_CHECK=ON
build "$folder-nostackguard" -DZARN_STACK_GUARD=OFF -DZARN_INTERRUPTION_CHECK=ON
build "$folder-noguards" -DZARN_STACK_GUARD=OFF -DZARN_INTERRUPTION_CHECK=OFF

args=(--runs "${1:-5}")
if [ $# -ge 2 ]; then args+=(--only "$2"); fi
"$folder/bench/bench_interpreter" "${args[@]}" \
  --variant "no stack guard=$folder-nostackguard/bench/bench_interpreter" \
  --variant "no guards=$folder-noguards/bench/bench_interpreter"
