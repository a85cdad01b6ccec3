#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   ./test.sh             normal build (folder build-test)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (folder build-asan)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
# The nested build of the shared test code (below) keeps to the same jobs.
export CMAKE_BUILD_PARALLEL_LEVEL="$(jobs_count)"
if [ "${1:-}" = "--sanitize" ]; then
  folder=build-asan
  # The test code is the same in both configurations: the sanitized test
  # programs link the normal build's (configured here if it is not yet),
  # which their build brings up to date first.
  if [ ! -f "$ZARN_ROOT/build-test/CMakeCache.txt" ]; then
    cmake -S "$ZARN_ROOT" -B "$ZARN_ROOT/build-test" -G Ninja "${ZARN_NORMAL_OPTIONS[@]}" \
      "-DZARN_TEST_COSTS=$ZARN_ROOT/tests/ctest_costs/build-test.txt" >/dev/null
  fi
  options=("${ZARN_SANITIZE_OPTIONS[@]}" "-DZARN_TEST_CODE_FROM=$ZARN_ROOT/build-test")
  sanitizer_environment
else
  folder=build-test
  options=("${ZARN_NORMAL_OPTIONS[@]}")
fi
# The recorded test costs decide which test files run in parts.
build_folder "$folder" "${options[@]}" "-DZARN_TEST_COSTS=$ZARN_ROOT/tests/ctest_costs/$folder.txt"
cd "$ZARN_ROOT/$folder"
# A fresh build folder knows no test costs yet: take the recorded ones, so
# that the longest tests start first (scripts/ctest-costs refreshes them).
if [ ! -s Testing/Temporary/CTestCostData.txt ] && [ -f "$ZARN_ROOT/tests/ctest_costs/$folder.txt" ]; then
  mkdir -p Testing/Temporary
  cp "$ZARN_ROOT/tests/ctest_costs/$folder.txt" Testing/Temporary/CTestCostData.txt
fi
ctest --output-on-failure -j "$(jobs_count)"
