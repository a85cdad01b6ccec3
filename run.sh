#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
build_folder build -DZARN_TESTS=OFF -DZARN_BENCH=OFF

# Main job: the one-shot evaluator works through a copy of the sample work
# folder. It reads Cas.txt, evaluates every command in it and writes each
# command with its result to Out.txt (and a trace to log.txt).
"$ZARN_ROOT/build/pelqcli" --version
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$ZARN_ROOT/sample/Cas.txt" "$work/"
"$ZARN_ROOT/build/pelqcli" "$work/" x
echo "--- Cas.txt"
cat "$work/Cas.txt"
echo
echo "--- Out.txt (records end in the bytes 0xA4 0x20 0x0A 0x0D, shown as line ends)"
LC_ALL=C sed 's/\xA4 $//' "$work/Out.txt" | LC_ALL=C tr -d '\r'
