#!/usr/bin/env bash
# The long runs, outside the continuous integration: every fuzz target for a
# given time or number of executions, all at once on a set of cores, and the
# random-key test (tests/scenario/RandomKeysTest.cpp) for a given number of
# keys in the sanitizer build of scripts/test-sanitizers.sh (build-asan/).
# Everything runs under nice; at the end a table gives per target the
# executions, libFuzzer's coverage (cov) and features (ft) and the crashes,
# and for the keys the keys and seeds run and the invariant breaks.
#
#   scripts/fuzz-long.sh [OPTIONS]
#     --time SECONDS   the most a target runs (default 3000)
#     --runs N         the most executions a target makes (default 10000000)
#     --cpus LIST      the cores to run on, as taskset takes them (default 0-7)
#     --keys N         random keys in all (default 1000000; 0: none)
#     --targets LIST   the targets, comma-separated (default: every fuzz/fuzz_*.cpp)
#     --out DIR        logs, new inputs and crashes (default /tmp/corvane-fuzz-long)
#   scripts/fuzz-long.sh --merge DIR [--budget KB] [--targets LIST]
#     adds to fuzz/corpus/<target>/ the inputs of an earlier run in DIR that
#     add coverage (libFuzzer's -merge=1 into a fresh folder holding the
#     seeds, which then takes the seeds' place), the smallest first while the
#     folder stays within KB (200 by default), and prints the sizes
#
# A target stops at its first crash; the input is left in DIR/<target>/ as
# crash-* (or leak-*, timeout-*, oom-*). The random keys run the three
# RandomKeys tests side by side, CORVANE_RANDOM_SEEDS seeds of
# CORVANE_RANDOM_KEYS keys each (the graph test takes half as many keys a
# seed); a seed whose invariants break prints its keys in the log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=3000 runs=10000000 cpus=0-7 keys=1000000 out=/tmp/corvane-fuzz-long merge="" only="" budget=200
while [ $# -gt 0 ]; do
  case $1 in
    --time) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --targets) only=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --merge) merge=$2; shift 2 ;;
    --budget) budget=$2; shift 2 ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done

targets=()
if [ -n "$only" ]; then
  IFS=, read -r -a targets <<<"$only"
else
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

build_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja \
    -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF -DCORVANE_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
  nice -n 10 cmake --build build-fuzz -j4 --target "${targets[@]}" >/dev/null
}

if [ -n "$merge" ]; then
  build_fuzz
  for t in "${targets[@]}"; do
    [ -d "$merge/$t/corpus" ] || continue
    fresh=$(mktemp -d "${TMPDIR:-/tmp}/corvane-merge.XXXXXX")
    cp "fuzz/corpus/$t"/* "$fresh"/
    before=$(find "$fresh" -type f | wc -l)
    mkdir -p "$fresh.tmp"
    if ! TMPDIR="$fresh.tmp" nice -n 10 "build-fuzz/fuzz/$t" -merge=1 -timeout=30 "$fresh" "$merge/$t/corpus" \
         >"$merge/$t/merge.log" 2>&1; then
      echo "$t: the merge failed, the seeds are left as they were; see $merge/$t/merge.log" >&2
      rm -rf "$fresh" "$fresh.tmp"
      continue
    fi
    rm -rf "$fresh.tmp"
    # Within the budget: the seeds stay, the new inputs join smallest first.
    total=$(du -cb "fuzz/corpus/$t"/* | tail -1 | cut -f1)
    while read -r size name; do
      if [ -e "fuzz/corpus/$t/$name" ]; then continue; fi
      if [ $((total + size)) -gt $((budget * 1024)) ]; then rm "$fresh/$name"; continue; fi
      total=$((total + size))
    done < <(find "$fresh" -type f -printf '%s %f\n' | sort -n)
    rm -rf "fuzz/corpus/$t"
    mv "$fresh" "fuzz/corpus/$t"
    chmod 755 "fuzz/corpus/$t"
    echo "$t: $before seeds, $(find "fuzz/corpus/$t" -type f | wc -l) after the merge," \
      "$(($(du -cb "fuzz/corpus/$t"/* | tail -1 | cut -f1) / 1024)) KB"
  done
  exit 0
fi

scripts/install-deps.sh
mkdir -p "$out"
echo "building the fuzz targets and the sanitizer tests" >&2
build_fuzz
if [ "$keys" -gt 0 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
    -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON -DCORVANE_BENCH=OFF >/dev/null
  nice -n 10 cmake --build build-asan -j4 --target corvane_tests >/dev/null
fi

run() { nice -n 10 taskset -c "$cpus" "$@"; }

for t in "${targets[@]}"; do
  mkdir -p "$out/$t/corpus" "$out/$t/tmp"
  # The fresh folder first (new inputs go there), the committed seeds second.
  TMPDIR="$out/$t/tmp" run "build-fuzz/fuzz/$t" -runs="$runs" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/$t/" \
    "$out/$t/corpus" "fuzz/corpus/$t" >"$out/$t/log" 2>&1 &
done

# 2.5 seeds' keys for every seed: the sample's and the fixture's test run
# every key of a seed, the graph test half of them.
per_seed=10000
seeds=$(((keys * 2 / 5 + per_seed - 1) / per_seed))
# Four seeds at least: the graph test takes each display in turn over them.
[ "$seeds" -ge 4 ] || seeds=4
if [ "$keys" -gt 0 ]; then
  mkdir -p "$out/random-keys"
  for test in TheSampleKeepsItsViewListsSoundAndItsFilesUnchanged \
              AFixtureDatabaseKeepsItsViewListsSoundAndItsFilesUnchanged \
              TheGraphScreensKeepTheViewListSoundOnBothDisplays; do
    (cd "$out/random-keys" &&
      CORVANE_RANDOM_SEEDS=$seeds CORVANE_RANDOM_KEYS=$per_seed \
      ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=print_stacktrace=1 \
      status=0
      run "$root/build-asan/tests/corvane_tests" --gtest_filter="RandomKeys.$test" >"$test.log" 2>&1 || status=$?
      echo "$status" >"$test.status") &
  done
fi
wait

printf '%-20s %12s %8s %8s %8s\n' target executions cov ft crashes
for t in "${targets[@]}"; do
  log="$out/$t/log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -1 || true)
  # A run that crashed prints no final stats: its last status line counts.
  [ -n "$execs" ] || execs=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  crashes=$(find "$out/$t" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) |
            wc -l)
  printf '%-20s %12s %8s %8s %8s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
done
if [ "$keys" -gt 0 ]; then
  breaks=0 failed=0
  for log in "$out"/random-keys/*.log; do
    # An invariant break is a failed `fault` check; the coverage checks of
    # the tests are not counted here, their failure shows in the status.
    breaks=$((breaks + $(grep -c '^  fault$' "$log" || true)))
    status=$(cat "${log%.log}.status")
    [ "$status" -eq 0 ] || failed=$((failed + 1))
  done
  echo "random keys: $((seeds * per_seed * 5 / 2)) keys, $seeds seeds a test ($per_seed keys a seed," \
    "half in the graph test), $breaks invariant breaks, $failed of 3 tests failed"
fi
