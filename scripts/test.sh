#!/usr/bin/env bash
# Checks the sources' format, builds everything with warnings as errors and
# runs every test: the suite, the asset checks and the
# window test, then the suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer with the standard library's assertions, when
# clang is installed once more under clang's UndefinedBehaviorSanitizer (with
# the float-cast and pointer-overflow checks, and a short run of the settings
# file fuzzer), and the frame-cost benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
zk_install_packages
zk_install_packages $ZK_TEST_PACKAGES
zk_install_packages $ZK_CLANG_PACKAGES
scripts/format.sh --check
zk_build build -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=ON -DZK_WERROR=ON
(cd build && ctest --output-on-failure -j"$(zk_jobs)")
zk_build build-asan -DCMAKE_BUILD_TYPE=Debug -DZK_BUILD_TESTS=ON -DZK_WERROR=ON -DZK_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$(zk_jobs)" -LE window)
if zk_have_clang; then
  CC=clang CXX=clang++ zk_build build-ubsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_TESTS=ON -DZK_WERROR=ON -DZK_UBSAN=ON
  (cd build-ubsan && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(zk_jobs)" -LE window)
fi
./build/frame_benchmark --benchmark_min_time=0.05 --benchmark_filter=-BM_PresentSdlWindow
# The windowed presentation through a real window on a virtual display.
xvfb-run -a -n "$((RANDOM % 4000 + 100))" -s "-screen 0 800x600x24" ./build/frame_benchmark --benchmark_min_time=0.05 --benchmark_filter=BM_PresentSdlWindow
