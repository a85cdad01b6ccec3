#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

install_missing_packages
build_folder build -DZARN_TESTS=OFF -DZARN_BENCH=OFF
bin="$ZARN_ROOT/build"

# Part 1, the main job: the one-shot evaluator works through a copy of the
# sample work folder. It reads Cas.txt, evaluates every command in it and
# writes each command with its result to Out.txt (and a trace to log.txt).
echo "=== Part 1: pelqcli, the one-shot evaluator, over the sample work folder"
"$bin/pelqcli" --version
work="$(mktemp -d)"
runtime="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT
cp "$ZARN_ROOT/sample/Cas.txt" "$work/"
"$bin/pelqcli" "$work/" x
echo "--- Cas.txt"
cat "$work/Cas.txt"
echo
echo "--- Out.txt (records end in the bytes 0xA4 0x20 0x0A 0x0D, shown as line ends)"
LC_ALL=C sed 's/\xA4 $//' "$work/Out.txt" | LC_ALL=C tr -d '\r'

# Part 2: the resident server on the same sample. pelq-send writes the
# input into Cas.txt, sets the event "PelqRunning", waits for the end of the
# cycle and prints the records of Out.txt. The session lives on between
# cycles; a "QUIT" result stops the server. The event's files live in a
# private runtime folder of this run.
echo
echo "=== Part 2: pelqserver, the resident server, driven by pelq-send"
export PELQ_RUNTIME_DIR="$runtime"
rm -f "$work/Out.txt" "$work/log.txt"
"$bin/pelqserver" "$work/" x &
server_pid=$!
echo "--- cycle 1: the sample"
"$bin/pelq-send" --timeout 30000 --input - "$work/" < "$ZARN_ROOT/sample/Cas.txt"
echo "--- cycle 2: the session kept a, l and f from cycle 1"
"$bin/pelq-send" --timeout 30000 --input 'a*10; l; f(a)' "$work/"
echo "--- cycle 3: stops the server"
"$bin/pelq-send" --timeout 30000 --input '"QUIT"' "$work/"
status=0
wait "$server_pid" || status=$?
server_pid=""
echo "--- the server ended with status $status"
