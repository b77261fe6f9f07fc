#!/usr/bin/env bash
# The terminal given back however the program ends, in a real terminal: the
# program runs from an interactive shell in a detached tmux session of
# 80 x 25 (so that it is a job of its own, as a user starts it), keys are
# typed with send-keys and the screen read with capture-pane.
#
#   bash tmux_signals.sh <corvane binary> <corvane-db binary> <source dir>
#
# 1. Ctrl-S at the main menu stops nothing: F3 after it opens the core
#    selection menu.
# 2. Ctrl-\ ends the program by SIGQUIT (status 131), and the terminal is
#    left as it was found: normal screen, cursor shown, cursor keys in
#    normal mode, line mode, echo, signals and flow control on.
# 3. Signals sent with kill (HUP, TERM, USR1, ALRM, PIPE) end it the same
#    way, each with 128 + its number.
#
# Exits non-zero with a message on the first failure; skips (exit 77) only
# when tmux is not installed.
set -u

prog=${1:?usage: tmux_signals.sh <corvane> <corvane-db> <source dir>}
dbtool=${2:?usage: tmux_signals.sh <corvane> <corvane-db> <source dir>}
srcdir=${3:?usage: tmux_signals.sh <corvane> <corvane-db> <source dir>}

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
export LC_ALL=C.UTF-8
unset TMUX
[[ $prog == /* ]] || prog=$PWD/$prog
[[ $dbtool == /* ]] || dbtool=$PWD/$dbtool
[[ $srcdir == /* ]] || srcdir=$PWD/$srcdir

limit=15  # seconds any one wait may take before the test fails
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-signals.XXXXXX")
session=signals
tm() { tmux -u -S "$tmp/tmux.sock" -f "$tmp/tmux.conf" "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t "$session" 2>/dev/null; }
fail() {
  echo "FAIL: $*" >&2
  echo "---- screen (80 x 25) ----" >&2
  screen | cat -n >&2
  echo "--------------------------" >&2
  exit 1
}
screen_has() { screen | grep -qF -- "$1"; }
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out after ${limit}s waiting for $what"
    sleep 0.1
  done
}
pane_flag() { tm display-message -p -t "$session" "#{$1}"; }

cat >"$tmp/tmux.conf" <<EOF
set -g status off
set -s escape-time 0
EOF

db="$tmp/db"
mkdir -p "$db"
"$dbtool" build "$srcdir/data" "$db" >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log" >&2; echo "FAIL: corvane-db build failed" >&2; exit 1; }
[[ -e "$db/corvane.hlp" || ! -e "$srcdir/data/corvane.hlp" ]] || cp "$srcdir/data/corvane.hlp" "$db/"

tm new-session -d -x 80 -y 25 -s "$session" "env PS1='SHELL-PROMPT\$ ' bash --norc --noprofile -i" ||
  fail "tmux could not start a session"
wait_until "the shell's prompt" screen_has "SHELL-PROMPT"

disclaimer="Data used by this program is the property of the indicated vendor"
run=0
# start: the program from the shell, up to its disclaimer. Its status and
# the terminal modes it left are written after it ends.
start() {
  run=$((run + 1))
  # (EXIT""ED: the command line itself does not read as the status line)
  tm send-keys -t "$session" "clear; '$prog' --data '$db'; echo EXIT\"\"ED-$run:\$?; stty -a >'$tmp/stty$run'" Enter
  wait_until "the disclaimer (run $run)" screen_has "$disclaimer"
}

# ended STATUS WHAT: the program ended with STATUS, the terminal given back.
ended() {
  wait_until "the program to end after $2" screen_has "EXITED-$run:"
  screen_has "EXITED-$run:$1" || fail "after $2 the status is not $1"
  wait_until "stty after $2" test -s "$tmp/stty$run"
  [[ $(pane_flag alternate_on) == 0 ]] || fail "after $2 the terminal was left on the alternate screen"
  [[ $(pane_flag cursor_flag) == 1 ]] || fail "after $2 the cursor was left hidden"
  [[ $(pane_flag keypad_cursor_flag) == 0 ]] || fail "after $2 the cursor keys were left in application mode"
  local modes mode
  modes=$(tr ';' ' ' <"$tmp/stty$run" | tr ' ' '\n')
  for mode in icanon echo isig ixon icrnl opost; do
    grep -qx -- "$mode" <<<"$modes" || fail "after $2 the terminal was left with -$mode: $(cat "$tmp/stty$run")"
  done
}

# ---- 1 and 2: Ctrl-S, then Ctrl-\ ----
start
tm send-keys -t "$session" Space
wait_until "the main menu" screen_has "Main Menu"
tm send-keys -t "$session" C-s
tm send-keys -t "$session" F3
wait_until "the core selection menu after Ctrl-S and F3" screen_has "Selection Menu"
tm send-keys -t "$session" 'C-\'
ended 131 "Ctrl-\\"

# ---- 3: signals sent with kill ----
shell_pid=$(pane_flag pane_pid)
for sig in HUP TERM USR1 ALRM PIPE; do
  start
  pid=$(ps -o pid= --ppid "$shell_pid" | tr -d ' ')
  [[ $pid =~ ^[0-9]+$ ]] || fail "the program's process is not found under the shell ($pid)"
  kill -s "$sig" "$pid"
  ended $((128 + $(kill -l "$sig"))) "SIG$sig"
done

echo "PASS: the terminal is given back after Ctrl-S, Ctrl-\\ and kill"
