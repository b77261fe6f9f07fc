#!/usr/bin/env bash
# Builds Corvane and starts the catalogue in this terminal on the MAS
# catalogue, which the build imports from third_party/mas into
# build/catalogue/. Extra arguments go to the program (for example /BW or
# /Q). scripts/run-sample.sh starts it on the small sample database instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/corvane --data build/catalogue "$@"
