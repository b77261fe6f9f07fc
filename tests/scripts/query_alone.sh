#!/usr/bin/env bash
# The query linked without the screens and the front-ends answers as
# `corvane query` does, and loads no curses, SDL or libpng.
#   query_alone.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
alone=$(dirname "$corvane")/tests/corvane_query_alone
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$alone" ] || fail "no $alone"
"$corvane_db" build "$src/data" "$tmp/db" >/dev/null || fail "corvane-db build"
for q in "cores --ae 0.5:1 --sort pn" "materials --format jsonl" "cores --vendor Phillips,TDK --count"; do
  # shellcheck disable=SC2086
  want=$("$corvane" query $q --data "$tmp/db"); ws=$?
  # shellcheck disable=SC2086
  got=$("$alone" $q --data "$tmp/db"); gs=$?
  [ "$ws" -eq "$gs" ] || fail "$q: status $gs, corvane query gives $ws"
  [ "$want" = "$got" ] || fail "$q: the output differs from corvane query's"
  [ -n "$got" ] || fail "$q: no output"
done
libs=$(ldd "$alone")
for lib in curses tinfo SDL png; do
  if grep -qi "$lib" <<<"$libs"; then fail "the query alone loads $lib"; fi
done
echo "ok"
