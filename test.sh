#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   ./test.sh             normal build (folder build-test)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (folder build-asan)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
if [ "${1:-}" = "--sanitize" ]; then
  folder=build-asan
  build_folder "$folder" -DCMAKE_BUILD_TYPE=Debug -DZARN_SANITIZE=ON -DZARN_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  folder=build-test
  build_folder "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cd "$ZARN_ROOT/$folder"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
