#!/usr/bin/env bash
# Builds the benchmarks into build/ (beside what scripts/build.sh built there,
# whose objects they share) and runs each one once and briefly, so that none
# of them stops building or running unnoticed. The figures of so short a run
# mean nothing; time them with build/bench/corvane_bench itself.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BENCH=ON "$@" >/dev/null
cmake --build build -j"$(nproc)" --target corvane_bench
build/bench/corvane_bench --benchmark_min_time=0.01 >/dev/null
echo "benchmarks: every one ran"
