#!/usr/bin/env bash
# Fuzzes the settings file's reader and writer (or, with "replay", the replay
# file reader) for a given number of seconds (default 300) with clang's
# libFuzzer, from its seed corpus. Usage: scripts/fuzz.sh [SECONDS] [settings|replay]
# A finding is kept in build-fuzz/findings with the input that caused it;
# run it again with: build-fuzz/<target>_fuzz build-fuzz/findings/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
seconds="${1:-300}"
target="${2:-settings}"
case "$target" in
  settings) corpus=tests/fuzz/corpus ;;
  replay) corpus=tests/fuzz/replay-corpus ;;
  *) echo "usage: scripts/fuzz.sh [SECONDS] [settings|replay]" >&2; exit 2 ;;
esac
zk_install_packages
zk_install_packages $ZK_TEST_PACKAGES
zk_install_packages $ZK_CLANG_PACKAGES
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=ON >/dev/null
cmake --build build-fuzz -j"$(zk_jobs)" --target "${target}_fuzz"
tests/fuzz/run_fuzz.sh "build-fuzz/${target}_fuzz" "$seconds" "$corpus" build-fuzz/findings
