#!/usr/bin/env bash
# The query linked without the screens and the front-ends (the test program,
# corvane-query, the query's own program, and corvane itself, which answers
# `corvane query` in process) answers as the catalogue program does, and
# loads no curses, SDL, libpng or cairo. For everything else corvane becomes
# the catalogue program beside it, keeping its process, command line and
# environment, and says so when that program is missing.
#   query_alone.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
build=$(dirname "$corvane")
alone=$build/tests/corvane_query_alone
program=$build/corvane-query
screens=$build/corvane-screens
echo_program=$build/tests/corvane_argv_echo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for p in "$alone" "$program" "$screens" "$echo_program"; do [ -x "$p" ] || fail "no $p"; done
"$corvane_db" build "$src/data" "$tmp/db" >/dev/null || fail "corvane-db build"
# A query through PROGRAM: `PROGRAM query ARGS` for corvane and the catalogue
# program, `PROGRAM ARGS` for the query's own programs.
ask() {
  local p=$1
  shift
  if [ "$p" = "$corvane" ] || [ "$p" = "$screens" ]; then "$p" query "$@"; else "$p" "$@"; fi
}

# The same answers, byte for byte and status for status, as the catalogue
# program's own query.
for q in "cores --ae 0.5:1 --sort pn" "materials --format jsonl" "cores --vendor Phillips,TDK --count" \
         "cores --ae 0.5:1 --count" "cores --vendor Nobody" "cores --ae 10:200" "--help" "cores --bogus"; do
  # shellcheck disable=SC2086
  want=$(ask "$screens" $q --data "$tmp/db" 2>&1); ws=$?
  for p in "$corvane" "$alone" "$program"; do
    # shellcheck disable=SC2086
    got=$(ask "$p" $q --data "$tmp/db" 2>&1); gs=$?
    [ "$ws" -eq "$gs" ] || fail "$(basename "$p") $q: status $gs, the catalogue program's query gives $ws"
    [ "$want" = "$got" ] || fail "$(basename "$p") $q: the output differs from the catalogue program's query"
    [ -n "$got" ] || fail "$(basename "$p") $q: no output"
  done
done
for p in "$corvane" "$alone" "$program"; do
  libs=$(ldd "$p" 2>&1)
  for lib in curses tinfo SDL png cairo; do
    if grep -qi "$lib" <<<"$libs"; then fail "$(basename "$p") loads $lib"; fi
  done
done

# The shared libraries in a query's running process, from /proc/PID/maps,
# one file name a line: the query writes more than a pipe holds into a FIFO
# read one byte, so it is in the middle of its answer when they are read.
"$corvane_db" generate 4000 "$tmp/big" >/dev/null || fail "corvane-db generate"
mkfifo "$tmp/fifo" || fail "mkfifo"
# Sets libs to the libraries of PROGRAM's query.
mapped_libraries() {
  local pid command=("$1")
  if [ "$1" = "$corvane" ] || [ "$1" = "$screens" ]; then command+=(query); fi
  "${command[@]}" cores --data "$tmp/big" >"$tmp/fifo" 2>/dev/null &
  pid=$!
  exec 3<"$tmp/fifo"
  [ "$(head -c 1 <&3 | wc -c)" -eq 1 ] || fail "$(basename "$1"): the query wrote nothing"
  libs=$(awk '$6 ~ /\.so/ { n = split($6, p, "/"); print p[n] }' "/proc/$pid/maps" | sort -u)
  kill "$pid" 2>/dev/null
  exec 3<&-
  wait "$pid" 2>/dev/null
}
# The check itself sees the catalogue program's libraries.
mapped_libraries "$screens"
grep -q ncursesw <<<"$libs" || fail "the catalogue program's maps show no ncursesw: $(tr '\n' ' ' <<<"$libs")"
for p in "$corvane" "$program"; do
  mapped_libraries "$p"
  for lib in curses tinfo SDL png cairo; do
    if grep -qi "$lib" <<<"$libs"; then fail "$(basename "$p") query has $lib loaded: $(tr '\n' ' ' <<<"$libs")"; fi
  done
done

# corvane becomes the program beside it: the same process, argv[0] and the
# arguments as given (empty ones, spaces, new lines), the same environment
# (as env(1) started the same way sees it, in any order).
mkdir "$tmp/bin" "$tmp/lone"
cp "$corvane" "$tmp/bin/corvane" && cp "$echo_program" "$tmp/bin/corvane-screens" || fail "cp"
args=(--ui=headless "" "two words" $'new\nline' /BW --data "$tmp/db")
start() {
  env -i HOME=/nowhere 'SPACED=a b' CORVANE_LPT1=pdf:x.pdf EMPTY= \
    bash -c 'echo $$; exec -a corvane-as-named "$@"' bash "$@"
}
start "$tmp/bin/corvane" "${args[@]}" >"$tmp/echo" || fail "corvane did not run the program beside it"
start env -0 | tail -n +2 | sort -z >"$tmp/env" || fail "env"
grep -qz '^SPACED=a b$' "$tmp/env" || fail "env -0 shows no SPACED"
pids=$(head -n 2 "$tmp/echo")
[ "$(sed -n 1p <<<"$pids")" = "$(sed -n 2p <<<"$pids")" ] || fail "the program beside corvane runs in another process: $(tr "\n" " " <<<"$pids")"
tail -n +3 "$tmp/echo" >"$tmp/got"
{ printf 'corvane-as-named\0'; printf '%s\0' "${args[@]}"; printf '\0'; } >"$tmp/want"
head -c "$(wc -c <"$tmp/want")" "$tmp/got" | cmp -s - "$tmp/want" ||
  fail "the program beside corvane got another command line: $(tr '\0' '|' <"$tmp/got")"
tail -c +"$(($(wc -c <"$tmp/want") + 1))" "$tmp/got" | sort -z | cmp -s - "$tmp/env" ||
  fail "the program beside corvane got another environment: $(tr '\0' '|' <"$tmp/got")"
# A query does not start it.
mv "$tmp/bin/corvane-screens" "$tmp/bin/other"
[ "$("$tmp/bin/corvane" query cores --data "$tmp/db" --count)" = "$("$screens" query cores --data "$tmp/db" --count)" ] ||
  fail "corvane query needs the program beside it"

# Without the catalogue program, corvane says where it looked, status 2.
cp "$corvane" "$tmp/lone/corvane" || fail "cp"
for a in "" --version "--script -" "--ui=window"; do
  # shellcheck disable=SC2086
  err=$("$tmp/lone/corvane" $a </dev/null 2>&1 >"$tmp/out"); status=$?
  [ "$status" -eq 2 ] || fail "corvane $a without corvane-screens: status $status, not 2"
  [ ! -s "$tmp/out" ] || fail "corvane $a without corvane-screens wrote on standard output"
  grep -q "corvane: the catalogue program could not be started: $tmp/lone/corvane-screens: No such file" <<<"$err" ||
    fail "corvane $a without corvane-screens said: $err"
done
echo "ok"
