#!/usr/bin/env bash
# Real-terminal smoke test: runs the program in a detached tmux session of
# 80 x 25, types keys with send-keys and reads the screen with capture-pane.
#
#   bash tmux_smoke.sh <corvane binary> <corvane-db binary> <source dir>
#
# 1. On the sample database: the disclaimer, then the main menu after a key,
#    then F10 ends the program, and the terminal is left as it was found
#    (normal screen, cursor shown, line mode and echo on, nothing left over).
# 2. In an empty folder: the start-up messages ("File Core.db1 Not Found")
#    are still readable in the pane after the program has ended.
# 3. The outline viewer on a terminal without images: the figure's lines
#    show as braille dots in the viewport rows, its dimension letters as
#    letters; the title and the key line stay readable text.
# 4. Job control: in an interactive shell, Ctrl-Z stops the program at the
#    main menu and the shell's prompt shows; after fg the main menu is back
#    without a key.
# 5. TERM=linux, with the keys typed as the Linux console sends them: the
#    part number narrows the core selection, and Shift-F9 (the console's
#    kf19) resets it.
# 6. A log-log graph in braille (the 3C8 loss family): every braille cell
#    that holds a piece of a curve is in the curves' colour, not the
#    grid's (needs python3 and ImageMagick; skipped without them).
# 7. The mouse: the pane is in SGR mouse mode while the program runs and
#    not after it; a click on a main menu entry opens it, the wheel moves
#    the bar, and a click on "F10 - Quit" ends the program. The reports are
#    typed as the terminal sends them (tmux passes them on as they come).
#
# Rows and columns are counted from 1. Exits non-zero with a message on the
# first failure; skips (exit 77, which ctest shows as skipped) only when tmux
# is not installed.
set -u

prog=${1:?usage: tmux_smoke.sh <corvane> <corvane-db> <source dir>}
dbtool=${2:?usage: tmux_smoke.sh <corvane> <corvane-db> <source dir>}
srcdir=${3:?usage: tmux_smoke.sh <corvane> <corvane-db> <source dir>}

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed"
  exit 77
fi

# Column arithmetic on the captured rows must count characters, not bytes:
# the box lines are UTF-8.
export LC_ALL=C.UTF-8
unset TMUX

# The runs change folder, so every path is made absolute first.
[[ $prog == /* ]] || prog=$PWD/$prog
[[ $dbtool == /* ]] || dbtool=$PWD/$dbtool
[[ $srcdir == /* ]] || srcdir=$PWD/$srcdir
for tool in "$prog" "$dbtool"; do
  [[ -x "$tool" ]] || { echo "FAIL: $tool is not an executable program" >&2; exit 1; }
done

limit=15  # seconds any one wait may take before the test fails
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-smoke.XXXXXX")
session=smoke

# Each scenario has a private tmux server on its own socket, so that no other
# tmux is touched, no scenario meets a server still shutting down from the
# one before, and the sockets go away with the temporary folder.
run=0
tm() { tmux -u -S "$tmp/tmux$run.sock" -f "$tmp/tmux.conf" "$@"; }
cleanup() {
  local sock
  for sock in "$tmp"/tmux*.sock; do
    [[ -S "$sock" ]] && tmux -S "$sock" kill-server >/dev/null 2>&1
  done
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

# text_at ROW COL TEXT: TEXT stands on the screen at (ROW, COL).
text_at() {
  local line
  line=$(screen | sed -n "${1}p")
  [[ "${line:$(($2 - 1)):${#3}}" == "$3" ]]
}

screen_has() { screen | grep -qF -- "$1"; }
screen_has_line() { screen | grep -qxF -- "$1"; }

# wait_until WHAT COMMAND...: polls COMMAND until it succeeds.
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

# start_session SCRIPT: a fresh 80 x 25 session running SCRIPT with sh.
start_session() {
  tm kill-server >/dev/null 2>&1
  run=$((run + 1))
  tm new-session -d -x 80 -y 25 -s "$session" "sh '$1'" || fail "tmux could not start a session"
  local size
  size=$(pane_flag pane_width)x$(pane_flag pane_height)
  [[ "$size" == "80x25" ]] || fail "the pane is $size, not 80x25"
}

# The pane's terminal type: tmux's own where terminfo knows it.
termname=screen-256color
if infocmp tmux-256color >/dev/null 2>&1 || tput -T tmux-256color cols >/dev/null 2>&1; then
  termname=tmux-256color
fi
cat >"$tmp/tmux.conf" <<EOF
set -g default-terminal "$termname"
set -g status off
set -s escape-time 0
EOF

# ---- The sample database ----
db="$tmp/db"
mkdir -p "$db"
"$dbtool" build "$srcdir/data" "$db" >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log" >&2; echo "FAIL: corvane-db build failed" >&2; exit 1; }
if [[ ! -e "$db/corvane.hlp" && -e "$srcdir/data/corvane.hlp" ]]; then
  cp "$srcdir/data/corvane.hlp" "$db/"
fi

# Each run: the program, its exit status, then the terminal modes it left.
# sleep keeps the pane (and what it shows) alive for reading.
cat >"$tmp/run1.sh" <<EOF
"$prog" --data "$db"
echo "EXITED:\$?"
stty -a >"$tmp/stty1.txt" 2>&1
echo "STTY-DONE"
exec sleep 600
EOF

# ---- Scenario 1: disclaimer, main menu, F10 ----
start_session "$tmp/run1.sh"
disclaimer="Data used by this program is the property of the indicated vendor"
wait_until "the disclaimer on row 5, column 7" text_at 5 7 "$disclaimer"
text_at 5 1 "      " || fail "row 5 holds something before column 7"

tm send-keys -t "$session" Space
wait_until "\"Main Menu\" at row 2, column 68" text_at 2 68 "Main Menu"
text_at 2 4 "Corvane Core Catalogue" || fail "\"Corvane Core Catalogue\" is not at row 2, column 4"
[[ $(pane_flag alternate_on) == 1 ]] || fail "the program does not use the alternate screen"

tm send-keys -t "$session" F10
wait_until "the program to end" screen_has "EXITED:"
screen_has_line "EXITED:0" || fail "the program did not end with status 0"
wait_until "stty to run" screen_has "STTY-DONE"

[[ $(pane_flag alternate_on) == 0 ]] || fail "the terminal was left on the alternate screen"
[[ $(pane_flag cursor_flag) == 1 ]] || fail "the cursor was left hidden"
[[ $(pane_flag keypad_cursor_flag) == 0 ]] || fail "the cursor keys were left in application mode"
modes=$(tr ';' ' ' <"$tmp/stty1.txt" | tr ' ' '\n')
for mode in icanon echo isig icrnl opost; do
  grep -qx -- "$mode" <<<"$modes" || fail "the terminal was left with -$mode: $(cat "$tmp/stty1.txt")"
done
# Nothing of the program's screens may be left on the normal screen.
leftover=$(screen | grep -vxF -e "EXITED:0" -e "STTY-DONE" | grep -v '^[[:space:]]*$')
[[ -z "$leftover" ]] || fail "screen garbage left after the end: $leftover"

# ---- Scenario 2: an empty folder ----
empty="$tmp/empty"
mkdir -p "$empty"
cat >"$tmp/run2.sh" <<EOF
cd "$empty" || exit 1
"$prog" --data "$empty"
echo "EXITED:\$?"
exec sleep 600
EOF
start_session "$tmp/run2.sh"
wait_until "the disclaimer" screen_has "$disclaimer"

# Start-up pauses on "Any Key to Continue..." (the disclaimer, then the
# missing material files); answer each pause until the program ends.
deadline=$((SECONDS + limit))
answered=""
until screen_has "EXITED:"; do
  ((SECONDS < deadline)) || fail "timed out after ${limit}s waiting for the program to end"
  now=$(screen)
  if grep -qF "Any Key to Continue..." <<<"$now" && [[ "$now" != "$answered" ]]; then
    answered=$now
    tm send-keys -t "$session" Space
  fi
  sleep 0.1
done
[[ $(pane_flag alternate_on) == 0 ]] || fail "the terminal was left on the alternate screen"
screen_has_line "File Core.db1 Not Found" ||
  fail "\"File Core.db1 Not Found\" is not readable after the program ended"

# ---- Scenario 3: the outline viewer in braille ----
cat >"$tmp/run3.sh" <<EOF
"$prog" --data "$db"
echo "EXITED:\$?"
exec sleep 600
EOF
start_session "$tmp/run3.sh"
wait_until "the disclaimer" screen_has "$disclaimer"
tm send-keys -t "$session" Space
wait_until "the main menu" screen_has "Main Menu"
tm send-keys -t "$session" F5
wait_until "the viewer's help" screen_has "Any Key to Continue..."
tm send-keys -t "$session" Space
# The viewer's help itself quotes "Core Outline n of m", so the wait is for
# the title in its own place, not for the words anywhere on the screen.
wait_until "the viewer's title as readable text on row 1" text_at 1 1 "Core Outline    1 of"
wait_until "the viewer's key line as readable text" screen_has "P to PRINT"
# The viewport's frame and the drawing: braille (U+2801-U+28FF) in the rows
# of the figure viewport, none in the title row.
braille_rows() {
  local row count=0
  for row in $(seq 12 24); do
    if screen | sed -n "${row}p" | grep -qP '[\x{2801}-\x{28FF}]'; then count=$((count + 1)); fi
  done
  echo "$count"
}
enough_braille() { (($(braille_rows) >= 10)); }
wait_until "braille dots in at least 10 viewport rows" enough_braille
if screen | sed -n 1p | grep -qP '[\x{2801}-\x{28FF}]'; then fail "the title row holds braille"; fi
# The first figure's dimension letters, A to F, are readable letters in the
# viewport, not blobs of dots; the viewport holds no other letter.
figure_letters() { screen | sed -n 13,23p | tr -cd 'A-Z0-9' | fold -w1 | sort | tr -d '\n'; }
[[ $(figure_letters) == ABCDEF ]] || fail "the figure's letters in braille are \"$(figure_letters)\", not ABCDEF"
tm send-keys -t "$session" Escape
wait_until "the main menu again" screen_has "Main Menu"
tm send-keys -t "$session" F10
wait_until "the program to end" screen_has "EXITED:"
screen_has_line "EXITED:0" || fail "the program did not end with status 0 after the viewer"

# ---- Scenario 4: Ctrl-Z and fg ----
cat >"$tmp/run4.sh" <<EOF
exec env PS1='SHELL-PROMPT\$ ' bash --norc --noprofile -i
EOF
start_session "$tmp/run4.sh"
wait_until "the shell's prompt" screen_has "SHELL-PROMPT"
tm send-keys -t "$session" "'$prog' --data '$db'" Enter
wait_until "the disclaimer" screen_has "$disclaimer"
tm send-keys -t "$session" Space
wait_until "the main menu" text_at 2 68 "Main Menu"
tm send-keys -t "$session" C-z
wait_until "the shell's report of the stopped job" screen_has "Stopped"
[[ $(pane_flag alternate_on) == 0 ]] || fail "the stopped program left the terminal on the alternate screen"
tm send-keys -t "$session" "fg" Enter
wait_until "the main menu back after fg, with no key" text_at 2 68 "Main Menu"
wait_until "the menu's choices back after fg" screen_has "F10 - Quit"
tm send-keys -t "$session" F10
wait_until "the program to end" screen_has_line "SHELL-PROMPT$"
tm send-keys -t "$session" 'echo EXITED:$?' Enter
wait_until "the program's status" screen_has_line "EXITED:0"

# ---- Scenario 5: the Linux console's keys ----
# The program believes TERM, so with TERM=linux the keys are typed as the
# console sends them: F3 as CSI [ C, Shift-F9 as CSI 3 3 ~ (the console's
# kf19), F10 as CSI 2 1 ~ (back to the main menu, then the end).
cat >"$tmp/run5.sh" <<EOF
TERM=linux "$prog" --data "$db"
echo "EXITED:\$?"
exec sleep 600
EOF
console_key() { tm send-keys -t "$session" -H $(printf '%s' "$1" | od -An -tx1); }
start_session "$tmp/run5.sh"
wait_until "the disclaimer" screen_has "$disclaimer"
tm send-keys -t "$session" Space
wait_until "the main menu" text_at 2 68 "Main Menu"
console_key $'\e[[C'
wait_until "the core selection menu" screen_has "Selection Menu"
total=$(screen | sed -n 6p | grep -o 'Total: *[0-9]*' | grep -o '[0-9]*$')
[[ -n $total ]] || fail "no total of cores on the selection menu"
tm send-keys -t "$session" 0 E 5 Enter
narrowed() { ! text_at 7 67 "$(printf 'Match:%5s' "$total")" && screen | sed -n 7p | grep -q 'Match: *[0-9]'; }
wait_until "the selection narrowed by the part number" narrowed
console_key $'\e[33~'
wait_until "the selection reset by the console's Shift-F9" text_at 7 67 "$(printf 'Match:%5s' "$total")"
console_key $'\e[21~'
wait_until "the main menu again" text_at 2 68 "Main Menu"
console_key $'\e[21~'
wait_until "the program to end" screen_has "EXITED:"
screen_has_line "EXITED:0" || fail "the program did not end with status 0 on TERM=linux"

# ---- Scenario 6: a log-log graph in braille keeps its curves' colour ----
# The 3C8 loss family (kind 8) on the 640 x 350 screen: three light blue
# lines over a dense dark grey grid. Every cell that the scripted mode's
# picture of the same screen has a curve pixel in, and that is not text,
# is braille in the curves' colour (PC 9, light blue: the terminal's 12).
if command -v python3 >/dev/null 2>&1 && [[ -x $(dirname "$(command -v import 2>/dev/null || echo /nonexistent)")/convert ]]; then
  graph_keys="Space F2 0 3 C 8 Enter F2 8"
  printf '%s Png %s x\n' "$graph_keys" "$tmp/graph.png" | "$prog" --data "$db" --adapter=ega --script - >/dev/null ||
    fail "the scripted mode could not draw the 3C8 graph"
  "$(dirname "$(command -v import)")/convert" "$tmp/graph.png" txt:- |
    awk -F'[,: ]+' '/#5555FF/ {print int($1 / 8), int($2 / 14)}' | sort -u >"$tmp/curve-cells"
  cat >"$tmp/run6.sh" <<EOF
"$prog" --data "$db" --adapter=ega
exec sleep 600
EOF
  start_session "$tmp/run6.sh"
  wait_until "the disclaimer" screen_has "$disclaimer"
  for key in $graph_keys; do tm send-keys -t "$session" "$key"; sleep 0.2; done
  wait_until "the 3C8 graph" screen_has "Core Loss vs Flux Density"
  has_braille() { screen | grep -qP '[\x{2801}-\x{28FF}]'; }
  wait_until "the grid in braille" has_braille
  sleep 0.5
  tm capture-pane -e -p -t "$session" >"$tmp/graph-cells"
  report=$(python3 - "$tmp/graph-cells" "$tmp/curve-cells" <<'PY'
import re, sys
sgr = re.compile(r'\x1b\[([0-9;]*)m')
cells = {}
for row, line in enumerate(open(sys.argv[1], encoding='utf-8').read().split('\n')[:25]):
    fg, col, i = None, 0, 0
    while i < len(line):
        m = sgr.match(line, i)
        if m:
            ps = [int(p or 0) for p in m.group(1).split(';')]
            k = 0
            while k < len(ps):
                v = ps[k]
                if v == 0 or v == 39: fg = None
                elif 30 <= v <= 37: fg = v - 30
                elif 90 <= v <= 97: fg = v - 82
                elif v in (38, 48): k += 2
                k += 1
            i = m.end()
            continue
        cells[(col, row)] = (line[i], fg)
        col, i = col + 1, i + 1
braille = {k: v for k, v in cells.items() if 0x2801 <= ord(v[0]) <= 0x28ff}
curve = set(tuple(map(int, l.split())) for l in open(sys.argv[2]))
expected = {k for k in curve if k in braille}
blue = {k for k, v in braille.items() if v[1] == 12}
print(len(braille), len(blue), len(expected), len(expected - blue), len(blue - expected))
PY
)
  read -r braille blue expected missing extra <<<"$report"
  ((expected >= 50)) || fail "only $expected braille cells of the curves on the 3C8 graph ($report)"
  ((missing == 0 && extra == 0)) ||
    fail "of $expected braille cells of the curves $missing are not in their colour, and $extra others are ($report)"
fi

# ---- Scenario 7: the mouse ----
cat >"$tmp/run7.sh" <<EOF
"$prog" --data "$db"
echo "EXITED:\$?"
exec sleep 600
EOF
# mouse_report BUTTON ROW COL: an SGR press report for the cell.
mouse_report() { console_key $'\e[<'"$1;$3;$2M"; }
start_session "$tmp/run7.sh"
wait_until "the disclaimer" screen_has "$disclaimer"
tm send-keys -t "$session" Space
wait_until "the main menu" text_at 2 68 "Main Menu"
[[ $(pane_flag mouse_sgr_flag) == 1 ]] || fail "the pane is not in SGR mouse mode"
mouse_report 0 10 40  # "F3 - Search & View Cores"
wait_until "the core selection menu after a click" screen_has "Selection Menu"
tm send-keys -t "$session" F10
wait_until "the main menu again" text_at 2 68 "Main Menu"
mouse_report 64 12 40  # the wheel up: from the cores' entry to the materials'
tm send-keys -t "$session" Enter
wait_until "the materials menu after the wheel and Enter" text_at 2 63 "Materials Menu"
tm send-keys -t "$session" F10
wait_until "the main menu once more" text_at 2 68 "Main Menu"
mouse_report 0 5 40   # above the menu: nothing
mouse_report 0 15 30  # "F10 - Quit"
wait_until "the program to end after a click on Quit" screen_has "EXITED:"
screen_has_line "EXITED:0" || fail "the program did not end with status 0 after the click"
[[ $(pane_flag mouse_sgr_flag) == 0 ]] || fail "the SGR mouse mode was left on"
[[ $(pane_flag mouse_standard_flag) == 0 ]] || fail "the mouse reports were left on"

echo "PASS: tmux smoke test ($termname)"
