#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
build_folder build -DZARN_TESTS=OFF -DZARN_BENCH=OFF

# Main job: the evaluator reports its version (the work-folder evaluation
# comes with the front end).
"$ZARN_ROOT/build/pelqcli" --version
