#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest.
#   ./test.sh             normal build (folder build-test)
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build (folder build-asan)
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
if [ "${1:-}" = "--sanitize" ]; then
  folder=build-asan
  build_folder "$folder" "${ZARN_SANITIZE_OPTIONS[@]}"
  sanitizer_environment
else
  folder=build-test
  build_folder "$folder" "${ZARN_NORMAL_OPTIONS[@]}"
fi
cd "$ZARN_ROOT/$folder"
ctest --output-on-failure -j "$(jobs_count)"
