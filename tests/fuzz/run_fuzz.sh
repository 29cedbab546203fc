#!/usr/bin/env bash
# Runs a libFuzzer target for a number of seconds from a seed corpus, growing
# a scratch corpus of its own (the seeds are never written to), and prints
# the executions and time. Usage: run_fuzz.sh FUZZER SECONDS SEEDS [OUTPUT]
# A finding is kept in OUTPUT (default: a scratch folder) as crash-*.
set -euo pipefail
# Every input is written and rewritten dozens of times: a memory file system
# keeps the run about the code, not the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
fuzzer="$1"
seconds="$2"
seeds="$3"
scratch="$(mktemp -d)"
out="${4:-$scratch/findings}"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/corpus" "$out"
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" -print_final_stats=1 "$scratch/corpus" "$seeds" >"$scratch/log" 2>&1 || status=$?
grep -E "^Done|stat::number_of_executed_units|stat::new_units_added" "$scratch/log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$scratch/log"
  ls "$out"/ 2>/dev/null || true
  [ -z "${4:-}" ] && for f in "$out"/*; do [ -f "$f" ] && od -c "$f" | head -n 20; done
fi
exit "$status"
