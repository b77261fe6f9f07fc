#!/usr/bin/env bash
# Builds Corvane and runs every test (unit, scenario and real-terminal).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
