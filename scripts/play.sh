#!/usr/bin/env bash
# Installs the Debian packages it needs (as test.sh does), builds the 640 x 480 software program and the
# demo builder, writes the demo from data/demo into build/demo and plays it there.
# BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target Varn5_Soft640x480 varn5-demo
"$build_dir/tools/varn5-demo" data/demo "$build_dir/demo"
cd "$build_dir/demo"
exec ../programs/Varn5_Soft640x480
