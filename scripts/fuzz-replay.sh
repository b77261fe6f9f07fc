#!/usr/bin/env bash
# Builds everything of the fuzz build with Clang into build-fuzz/ (as
# fuzz/README.md shows: the program, the tools and every libFuzzer target,
# so that a compile fault anywhere fails the replay) and runs each target,
# every fuzz/fuzz_*.cpp, over its seeds in fuzz/corpus/<target>/, then on
# inputs of its own for a few seconds from a fixed seed, as many targets at
# once as there are processors (each for the same time). Fails when a target
# crashes, a sanitizer reports or a property breaks; the target's log and the
# input that did it are printed then. New inputs go to a scratch folder, the
# committed seeds stay as they are.
#
#   scripts/fuzz-replay.sh [SECONDS]    # per target, 5 by default
#
# BUILD_DIR names a build made already with the fuzz targets (as
# scripts/test-sanitizers.sh makes build-asan/): it is brought up to date and
# used instead of build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
targets=()
for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done

build=${BUILD_DIR:-build-fuzz}

scripts/install-deps.sh
[ -n "${BUILD_DIR:-}" ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -DCORVANE_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-fuzz-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! cmake --build "$build" -j"$(nproc)" >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
# One target: its verdict in $work/$t/verdict (0 or 1), what it says in
# $work/$t/said; the targets run as many at once as there are processors,
# each for the same time as alone, and are reported in their order.
replay() {
  local t=$1
  mkdir -p "$work/$t/new"
  if [ ! -x "$build/fuzz/$t" ] || [ ! -d "fuzz/corpus/$t" ]; then
    echo "$t: FAILED: no $build/fuzz/$t or no fuzz/corpus/$t" >"$work/$t/said"
    echo 1 >"$work/$t/verdict"
    return
  fi
  local seeds
  seeds=$(find "fuzz/corpus/$t" -type f | wc -l)
  # The scratch folders the targets make go under $work as well.
  if TMPDIR="$work/$t" "$build/fuzz/$t" -seed=1 -max_total_time="$seconds" -timeout=10 \
       -artifact_prefix="$work/$t/" "$work/$t/new" "fuzz/corpus/$t" >"$work/$t/log" 2>&1; then
    local runs
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/$t/log" | tail -1)
    echo "$t: $seeds seeds replayed, ${runs:-?} runs, no crash" >"$work/$t/said"
    echo 0 >"$work/$t/verdict"
  else
    {
      echo "$t: FAILED"
      tail -n 40 "$work/$t/log"
      for a in "$work/$t"/crash-* "$work/$t"/leak-* "$work/$t"/timeout-* "$work/$t"/oom-*; do
        [ -e "$a" ] || continue
        echo "input $(basename "$a") (base64):"
        base64 "$a" | head -c 4000
        echo
      done
    } >"$work/$t/said"
    echo 1 >"$work/$t/verdict"
  fi
}
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  replay "$t" &
  running=$((running + 1))
done
wait
passed=0 failed=0
for t in "${targets[@]}"; do
  if [ "$(cat "$work/$t/verdict" 2>/dev/null)" = 0 ]; then
    cat "$work/$t/said"
    passed=$((passed + 1))
  else
    cat "$work/$t/said" >&2 2>/dev/null || echo "$t: FAILED: no verdict" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
