#!/usr/bin/env bash
# The terminal front-end in a real xterm on an X server of its own (Xvfb),
# keys typed with xdotool, the xterm's pixels read with ImageMagick's import.
#
#   bash xterm_xvfb.sh <corvane binary> <corvane-db binary> <source dir>
#
# 1. An 80 x 24 xterm that allows window operations is asked to grow: it is
#    80 x 25 while the program runs, the main menu takes F10 (keys typed
#    during the too-small notice would be refused), and the program ends
#    with status 0.
# 2. A sixel xterm (-ti vt340) on the graph of the 3C8 loss family: the key
#    line (row 25) holds only its text, right of it every pixel is the
#    picture's grey, and nowhere does the xterm show its own light grey
#    (ANSI 7, 229) behind text: the cells over the image are in the
#    image's colours. Back on the graph chooser, the xterm's own colours
#    are back.
#
# Exits non-zero with a message on the first failure, followed by what the
# test saw (the program's standard error, the logs, the last screenshot, in
# a folder then kept); skips (exit 77, which
# ctest shows as skipped) when xterm, Xvfb, xdotool or ImageMagick is not
# installed (scripts/install-deps.sh installs them).
set -u

prog=${1:?usage: xterm_xvfb.sh <corvane> <corvane-db> <source dir>}
dbtool=${2:?usage: xterm_xvfb.sh <corvane> <corvane-db> <source dir>}
srcdir=${3:?usage: xterm_xvfb.sh <corvane> <corvane-db> <source dir>}
for tool in xterm Xvfb xdotool xwininfo import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
convert=$(dirname "$(command -v import)")/convert
[[ -x $convert ]] || { echo "SKIP: ImageMagick's convert is not installed"; exit 77; }
[[ $prog == /* ]] || prog=$PWD/$prog
[[ $dbtool == /* ]] || dbtool=$PWD/$dbtool
[[ $srcdir == /* ]] || srcdir=$PWD/$srcdir

limit=15  # seconds any one wait may take before the test fails
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-xterm.XXXXXX")
xvfb_pid=
xterm_pid=
keep=       # set by a failure: the folder stays, for what it holds
last_shot=  # the last screenshot taken
cleanup() {
  [[ -n $xterm_pid ]] && kill "$xterm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [[ -n $keep ]]; then echo "The logs and screenshots are kept in $tmp" >&2; else rm -rf "$tmp"; fi
}
trap cleanup EXIT

show() {  # WHAT FILE: the end of FILE, under a heading, when it holds anything
  [[ -s $2 ]] || return 0
  echo "---- $1 ($2) ----" >&2
  tail -n 40 "$2" >&2
}
# A failure says what it saw: the program's standard error and status, the
# xterm's and the X server's logs, the last screenshot.
fail() {
  echo "FAIL: $*" >&2
  local f
  for f in "$tmp"/err* "$tmp"/status*; do show "the program's ${f##*/}" "$f"; done
  show "the xterm's standard error" "$tmp/xterm.log"
  show "the X server's log" "$tmp/xvfb.log"
  [[ -n $last_shot ]] && echo "The last screenshot: $last_shot" >&2
  keep=1
  exit 1
}

wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.2
  done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_until "Xvfb to start" test -s "$tmp/display"
display_ready() { grep -qs '^[0-9][0-9]*$' "$tmp/display"; }
wait_until "Xvfb to say its display" display_ready
export DISPLAY=:$(head -1 "$tmp/display")
# The number can come before the server takes connections under load.
x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_until "the X server to answer" x_answers
"$dbtool" build "$srcdir/data" "$tmp/db" >/dev/null || fail "cannot build the sample database"

# start_xterm ARGS...: an xterm at the screen's top-left corner running
# $tmp/run.sh; without a window manager the keyboard follows the pointer.
start_xterm() {
  local tries
  for tries in 1 2 3; do
    xterm "$@" -e sh "$tmp/run.sh" 2>>"$tmp/xterm.log" &
    xterm_pid=$!
    # An xterm that could not reach the server ends at once: start it again.
    local deadline=$((SECONDS + limit))
    until window_id; do
      kill -0 "$xterm_pid" 2>/dev/null || break
      ((SECONDS < deadline)) || fail "timed out waiting for the xterm's window: $(cat "$tmp/xterm.log")"
      sleep 0.2
    done
    if window_id; then
      xdotool mousemove 100 100
      return
    fi
    wait "$xterm_pid" 2>/dev/null
  done
  fail "the xterm did not start: $(cat "$tmp/xterm.log")"
}
window_id() { xdotool search --pid "$xterm_pid" 2>/dev/null | head -1 | grep -q .; }
keys() {
  local k
  for k in "$@"; do
    xdotool key "$k"
    sleep 0.2
  done
}
stop_xterm() {
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null
  xterm_pid=
}

# ---- 1. Asked to grow ----
cat >"$tmp/run.sh" <<EOF
"$prog" --data "$tmp/db" 2>"$tmp/err1"
echo "\$?" >"$tmp/status1"
exec sleep 600
EOF
start_xterm -xrm 'XTerm*allowWindowOps: true' -geometry 80x24+0+0
# xwininfo gives an xterm's size in cells, from its size hints.
grown() { xwininfo -id "$(xdotool search --pid "$xterm_pid" | head -1)" | grep -q -- '-geometry 80x25+'; }
wait_until "the xterm to grow to 25 rows" grown
sleep 1
keys space
sleep 0.5
keys F10
wait_until "the program to end" test -s "$tmp/status1"
[[ $(cat "$tmp/status1") == 0 ]] || fail "the program ended with status $(cat "$tmp/status1"): $(cat "$tmp/err1")"
stop_xterm

# ---- 2. Sixel: the key line and the colours over the image ----
cat >"$tmp/run.sh" <<EOF
"$prog" --data "$tmp/db" 2>"$tmp/err2"
exec sleep 600
EOF
start_xterm -ti vt340 -geometry 80x25+0+0
wid=$(xdotool search --pid "$xterm_pid" | head -1)
shot() { timeout 10 import -window "$wid" "$tmp/shot.png" 2>/dev/null && last_shot=$tmp/shot.png; }
# The cells' size, from the window's (an internal border of 2 pixels).
read -r width height < <(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
cw=$(((width - 4) / 80))
ch=$(((height - 4) / 25))
((cw > 0 && ch > 0)) || fail "no cell size from the xterm's ${width}x${height}"
# colours X Y W H: the distinct colours of a rectangle of the last shot.
colours() {
  "$convert" "$tmp/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -unique-colors txt:- 2>/dev/null |
    awk 'NR > 1 {print $3}' | sort -u | tr '\n' ' '
}
sleep 1
keys space
sleep 0.5
keys F2 0 3 C 8 Return F2 8
grey=$(printf '#%02X%02X%02X' 171 171 171)
on_graph() { shot && [[ $(colours $((2 + 2 * cw)) $((2 + 20 * ch)) "$cw" "$ch") == "$grey " ]]; }
wait_until "the graph screen in the picture's grey" on_graph
sleep 1
shot
row25=$(colours $((2 + 20 * cw)) $((2 + 24 * ch)) $((60 * cw)) "$ch")
[[ $row25 == "$grey " ]] || fail "row 25 right of the key text is not the picture's grey alone: $row25"
key=$(colours 2 $((2 + 24 * ch)) $((18 * cw)) "$ch")
[[ $key == *"$grey"* && $(wc -w <<<"$key") -ge 2 ]] || fail "no key text on row 25: $key"
light=$("$convert" "$tmp/shot.png" -crop "$((80 * cw))x$((25 * ch))+2+2" +repage -fill black +opaque '#E5E5E5' \
  -fill white -opaque '#E5E5E5' -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
[[ $light == 0 ]] || fail "the xterm's own light grey shows behind text over the image ($light pixels)"
keys Escape
# The chooser is a text screen again: the xterm's own colours (its ANSI 7 for grey).
chooser() { shot && [[ $(colours 2 2 $((80 * cw)) $((25 * ch))) != *"$grey"* ]]; }
wait_until "the chooser in the xterm's own colours" chooser
stop_xterm

echo "PASS: xterm test (${cw}x${ch} cells)"
