#!/usr/bin/env bash
# The query linked without the screens and the front-ends (the test program
# and corvane-query, the query's own program) answers as `corvane query`
# does, and loads no curses, SDL, libpng or cairo.
#   query_alone.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
alone=$(dirname "$corvane")/tests/corvane_query_alone
program=$(dirname "$corvane")/corvane-query
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$alone" ] || fail "no $alone"
[ -x "$program" ] || fail "no $program"
"$corvane_db" build "$src/data" "$tmp/db" >/dev/null || fail "corvane-db build"
for q in "cores --ae 0.5:1 --sort pn" "materials --format jsonl" "cores --vendor Phillips,TDK --count" \
         "cores --ae 0.5:1 --count" "cores --vendor Nobody"; do
  # shellcheck disable=SC2086
  want=$("$corvane" query $q --data "$tmp/db" 2>&1); ws=$?
  for p in "$alone" "$program"; do
    # shellcheck disable=SC2086
    got=$("$p" $q --data "$tmp/db" 2>&1); gs=$?
    [ "$ws" -eq "$gs" ] || fail "$(basename "$p") $q: status $gs, corvane query gives $ws"
    [ "$want" = "$got" ] || fail "$(basename "$p") $q: the output differs from corvane query's"
    [ -n "$got" ] || fail "$(basename "$p") $q: no output"
  done
done
for p in "$alone" "$program"; do
  libs=$(ldd "$p")
  for lib in curses tinfo SDL png cairo; do
    if grep -qi "$lib" <<<"$libs"; then fail "$(basename "$p") loads $lib"; fi
  done
done
echo "ok"
