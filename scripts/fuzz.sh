#!/usr/bin/env bash
# Builds the fuzz targets with Clang and runs each for the given number of seconds (default 20),
# several at once. A target's seed inputs live in fuzz/seeds/<name>/ when it has any.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
build_dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARN5_WERROR=ON -DVARN5_FUZZ=ON -DVARN5_TESTS=OFF -DVARN5_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target fuzz_all

run_one() {
  local target=$1 seconds=$2 build_dir=$3
  local name corpus seeds
  name=$(basename "$target")
  corpus="$build_dir/corpus/$name"
  seeds="fuzz/seeds/${name#fuzz_}"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=
  if ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" $seeds \
     >"$build_dir/$name.log" 2>&1; then
    echo "-- $name: ok (${seconds}s)"
  else
    echo "-- $name: FAILED"
    tail -n 60 "$build_dir/$name.log"
    return 1
  fi
}
export -f run_one

find "$build_dir/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort |
  xargs -r -P "$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build_dir"
