#!/usr/bin/env bash
# Configures and builds Corvane into build/ (the programs build/corvane, with
# the catalogue program build/corvane-screens it starts, and build/corvane-db,
# the tests and the benchmarks). Arguments go to the
# configure step (scripts/test.sh gives -DCORVANE_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
