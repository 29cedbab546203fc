#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
zk_install_packages
zk_build build -DCMAKE_BUILD_TYPE=Release -DZK_BUILD_TESTS=OFF
exec ./build/zenkubo-vs-tarupon
