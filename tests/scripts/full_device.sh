#!/usr/bin/env bash
# Output that cannot be written is a failure: each tool, its output sent to
# a full device, exits non-zero and says so on standard error.
#   full_device.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
[ -w /dev/full ] || { echo "no /dev/full here"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$corvane_db" build "$src/data" "$tmp/db" >/dev/null || fail "corvane-db build"
"$corvane_db" dump "$tmp/db" >/dev/null || fail "corvane-db dump to /dev/null"
runs=("$corvane_db dump $tmp/db" "$corvane_db check $tmp/db" "$corvane_db --help" "$corvane --help"
      "$corvane --version")
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  $run >/dev/full 2>"$tmp/err"; status=$?
  [ "$status" -ne 0 ] || fail "$run > /dev/full: exit 0"
  [ "$status" -lt 128 ] || fail "$run > /dev/full: ended by a signal ($status)"
  grep -q "could not be written" "$tmp/err" || fail "$run > /dev/full: no message ($(cat "$tmp/err"))"
done
echo "ok"
