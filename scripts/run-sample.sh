#!/usr/bin/env bash
# Builds Corvane, compiles the bundled sample database into sample/, and
# starts the catalogue on it in this terminal. Extra arguments go to the
# program (for example /BW or /Q).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
build/corvane-db build data sample
exec build/corvane --data sample "$@"
