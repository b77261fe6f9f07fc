#!/usr/bin/env bash
# Builds Corvane and runs every test (unit, scenario and real-terminal). A
# compiler warning fails the build here. Arguments go to the configure step
# (.ci/run gives -DCORVANE_BENCH=OFF: it builds the benchmarks on their own).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DCORVANE_WERROR=ON "$@"
# Twice as many tests as processors at once: many of them wait on a pty, a
# terminal or an X server rather than compute (on 2 processors the
# sanitizer run takes 0.62 of its time with one test per processor).
ctest --test-dir build --output-on-failure -j"$(($(nproc) * 2))"
