#!/usr/bin/env bash
# Rewrites tests/golden/frames.txt from the frames the game draws now. Run it
# in the commit that means to change what a frame shows, and say why there.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
zk_build build -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=ON
rm -f tests/golden/frames.txt
ZK_RENEW_GOLDENS=1 ./build/game_tests --gtest_filter='Runs/GoldenFrames.*' --gtest_brief=1
echo "renewed tests/golden/frames.txt"
