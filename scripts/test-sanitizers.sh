#!/usr/bin/env bash
# Builds Corvane with Clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (at -O1, no benchmarks) and runs every test there, the
# real-terminal and scripted-mode checks included: a memory error, a leak or
# undefined behaviour stops the test it happens in and fails it.
#
# The same build is the fuzz build: every object also carries libFuzzer's
# coverage instrumentation (-fsanitize=fuzzer-no-link, which does nothing
# without the libFuzzer driver) and the fuzz targets are built beside the
# tests, so that `BUILD_DIR=build-asan scripts/fuzz-replay.sh` replays them
# without compiling the project a third time (.ci/run does).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DCORVANE_SANITIZE=ON -DCORVANE_FUZZ=ON -DCORVANE_WERROR=ON -DCORVANE_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Twice as many tests as processors at once: many of them wait on a pty, a
# terminal or an X server rather than compute (on 2 processors the
# sanitizer run takes 0.62 of its time with one test per processor).
ctest --test-dir build-asan --output-on-failure -j"$(($(nproc) * 2))"
