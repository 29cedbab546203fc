#!/usr/bin/env bash
# Fuzzes the settings file's reader and writer for a given number of seconds
# (default 300) with clang's libFuzzer, from the seed corpus of hostile files.
# A finding is kept in build-fuzz/findings with the input that caused it;
# replay it with: build-fuzz/settings_fuzz build-fuzz/findings/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
seconds="${1:-300}"
zk_install_packages $ZK_CLANG_PACKAGES
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-fuzz -j"$(zk_jobs)" --target settings_fuzz
tests/fuzz/run_fuzz.sh build-fuzz/settings_fuzz "$seconds" tests/fuzz/corpus build-fuzz/findings
