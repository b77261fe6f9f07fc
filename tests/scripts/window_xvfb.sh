#!/usr/bin/env bash
# The window front-end on a real X server: Xvfb with a window manager
# (openbox), keys typed with xdotool, the window's pixels read with
# ImageMagick's import, and the window closed as its close button does
# (wmctrl asks the window manager, which sends the window WM_DELETE_WINDOW).
#
#   bash window_xvfb.sh <corvane binary> <corvane-db binary> <source dir>
#
# The window's pixels are compared with the picture the scripted mode writes
# for the same keys (its Png token draws the same font in the same colours
# through code of its own), whole, and in the window's title rows.
#
# 0. Without a display the program says so and ends with status 1 (SDL's
#    invisible fallback drivers are not taken for a display).
# 1. On the sample database: the disclaimer, then the main menu, the core
#    selection menu (F3) and the part-number prompt (hot key 0) with typed
#    text, each the scripted mode's picture; the prompt's cursor blinks.
#    Alt-X types nothing into the prompt and Shift-F9 resets the selection.
#    Then closing the window ends the program with status 0, from the
#    selection menu.
#    The window opens at 1200 x 900 (4:3) on a 1600 x 1000 screen.
# 2. Resized to 1000 x 700 and then to 1400 x 900, the picture is drawn at
#    once, filling the largest 4:3 rectangle, centred, black around it. Without a usable
#    sound device the program runs all the same, and F10 ends it with
#    status 0.
# 3. With SDL's disk sound driver, the sound it played is read back: the
#    error buzz (200 Hz) and the key click (2000 Hz) are there, and with /Q
#    only the buzz.
#
# 4. In an empty folder, the start-up messages ("File Core.db1 Not Found")
#    are printed on standard output once the window has closed; status 1.
# 5. The outline viewer's first figure (F5) on the 640 x 350 screen fills
#    the same 4:3 rectangle as the text screen and is the scripted mode's
#    picture of it, pixel for pixel, its lines lit; closing the window there
#    ends the program with status 0.
#
# The window's picture is stretched to 4:3 by whole window pixels, so each
# screen pixel is a block of them; taking the pixel at each block's centre
# (ImageMagick's -sample to the screen's size) gives the screen back, pixel
# for pixel, to compare with the scripted mode's.
#
# Exits non-zero with a message on the first failure, followed by what the
# test saw: the program's standard error and output (and its status if it
# had ended), the logs of the X server and the window manager, and the
# last screenshot, in a folder then kept. Skips (exit 77, which
# ctest shows as skipped) only when the program was built without the window
# and CORVANE_REQUIRE_WINDOW is not 1; ctest sets it in a build that has the
# window program, and then a missing window or tool fails the test.
set -u

prog=${1:?usage: window_xvfb.sh <corvane> <corvane-db> <source dir>}
dbtool=${2:?usage: window_xvfb.sh <corvane> <corvane-db> <source dir>}
srcdir=${3:?usage: window_xvfb.sh <corvane> <corvane-db> <source dir>}

if ! "$prog" --help | grep -q -- '--ui=window'; then
  if [[ ${CORVANE_REQUIRE_WINDOW:-} == 1 ]]; then
    echo "FAIL: the build has the window program, but $prog does not offer --ui=window" >&2
    exit 1
  fi
  echo "SKIP: this build has no window front-end"
  exit 77
fi
[[ -x $(dirname "$prog")/corvane-window ]] ||
  { echo "FAIL: $prog offers --ui=window, but corvane-window is not beside it" >&2; exit 1; }
for tool in Xvfb openbox wmctrl xdotool import compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is not installed (scripts/install-deps.sh), so the window cannot be tested" >&2
    exit 1
  fi
done
# ImageMagick's own convert, next to its import (another program of that
# name may come first on the PATH).
convert=$(dirname "$(command -v import)")/convert
[[ -x $convert ]] || { echo "FAIL: ImageMagick's convert is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# In the sanitizer build the leak checker is off for the program's runs
# here: SDL, D-Bus and Mesa keep allocations past the end of the program,
# some in libraries already unloaded, that cannot be told from a leak of
# ours. The memory checks stay on; the window's own state is freed by its
# owner, and the pure parts are leak-checked in the unit suites.
window_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

limit=15  # seconds any one wait may take before the test fails
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-window.XXXXXX")
xvfb_pid=
wm_pid=
app_pid=
keep=       # set by a failure: the folder stays, for what it holds
last_shot=  # the last screenshot taken, and what it was compared with
compared=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [[ -n $keep ]]; then echo "The logs and screenshots are kept in $tmp" >&2; else rm -rf "$tmp"; fi
}
trap cleanup EXIT

# show WHAT FILE: the end of FILE, under a heading, when it holds anything.
show() {
  [[ -s $2 ]] || return 0
  echo "---- $1 ($2) ----" >&2
  tail -n 40 "$2" >&2
}
# A failure says what it saw: the program's output, whether it still runs,
# the logs of the X server and the window manager, the last screenshot.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    echo "The program had ended, with status $?." >&2
    app_pid=
  fi
  show "the program's standard error" "$tmp/app.err"
  show "the program's standard output" "$tmp/app.out"
  show "the X server's log" "$tmp/xvfb.log"
  show "the window manager's log" "$tmp/openbox.log"
  [[ -n $last_shot ]] && echo "The last screenshot: $last_shot${compared:+ ($compared)}" >&2
  keep=1
  exit 1
}

# wait_until WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# ---- The X server, the window manager and the database ----

# start_x: Xvfb and the window manager on it. A window manager that cannot
# reach a server which has just answered ends at once (seen under load,
# with many servers starting and ending): then both start again, on a
# display of their own.
display_ready() { grep -qs '^[0-9][0-9]*$' "$tmp/display"; }
# The number can come before the server takes connections under load.
x_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wm_answers() { wmctrl -m >/dev/null 2>&1; }
start_x() {
  local try deadline
  for try in 1 2 3; do
    : >"$tmp/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$tmp/display" 2>>"$tmp/xvfb.log" &
    xvfb_pid=$!
    wait_until "Xvfb to say its display" display_ready
    export DISPLAY=:$(head -1 "$tmp/display")
    wait_until "the X server to answer" x_answers
    openbox >>"$tmp/openbox.log" 2>&1 &
    wm_pid=$!
    deadline=$((SECONDS + limit))
    while kill -0 "$wm_pid" 2>/dev/null && ((SECONDS < deadline)); do
      wm_answers && return 0
      sleep 0.1
    done
    echo "(the window manager did not start on display $DISPLAY, try $try)" >>"$tmp/openbox.log"
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null
    wait "$wm_pid" "$xvfb_pid" 2>/dev/null
    wm_pid= xvfb_pid=
  done
  fail "the window manager did not start, on three X servers in turn"
}
start_x

"$dbtool" build "$srcdir/data" "$tmp/sample" >/dev/null || fail "cannot build the sample database"

# The scripted mode's pictures of the screens the window will show.
reference() {  # NAME KEYS...: writes $tmp/NAME.png after the keys
  local name=$1
  shift
  printf '%s\n' "$@" "Png $tmp/$name.png" | "$prog" --data "$tmp/sample" --script - >/dev/null ||
    fail "the scripted mode could not draw $name"
}
reference disclaimer
reference menu Space
reference selection Space F3
reference prompt Space F3 0 '"e5"'
reference prompt-empty Space F3 0
reference narrowed Space F3 0 '"e5"' Enter
reference reset Space F3 0 '"e5"' Enter Shift-F9

# ---- Helpers for one run of the window ----

title='^Corvane Core Catalogue$'
win=

# start_app ENV... -- ARGS...: starts the program in a window, waits for it.
start_app() {
  local envs=()
  while [[ $1 != -- ]]; do envs+=("$1"); shift; done
  shift
  env ASAN_OPTIONS="$window_asan" "${envs[@]}" "$prog" --ui=window --data "$tmp/sample" "$@" \
    >"$tmp/app.out" 2>"$tmp/app.err" &
  app_pid=$!
  wait_until "the window to open" found_window
  # (--sync waits for the window manager, which may never answer)
  timeout 10 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || timeout 10 xdotool windowfocus --sync "$win" ||
    fail "the window could not be given the focus"
}
# found_window: the program's window is mapped; its id is in $win.
found_window() {
  win=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1)
  [[ -n $win ]]
}
window_is_there() { xdotool search --name "$title" >/dev/null 2>&1; }
window_is_gone() { ! window_is_there; }

# app_ends: waits for the program to end; its exit status is in $status.
app_ends() {
  local deadline=$((SECONDS + limit))
  while kill -0 "$app_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.1
  done
  wait "$app_pid"
  status=$?
  app_pid=
}

keys() { xdotool key --clearmodifiers --delay 50 "$@"; }

# A window id is always given: without one import waits for a click.
shot() {
  [[ -n $win ]] && timeout 10 import -window "$win" "$tmp/$1.png" 2>/dev/null || return 1
  last_shot=$tmp/$1.png compared=
}

# differing A B [CROP]: the number of pixels in which two pictures (or the
# same rectangle WxH+X+Y of each) differ; "size" when they cannot be compared.
differing() {
  local a=$1 b=$2
  if [[ -n ${3:-} ]]; then
    "$convert" "$a" -crop "$3" +repage "$tmp/crop-a.png" && a=$tmp/crop-a.png
    "$convert" "$b" -crop "$3" +repage "$tmp/crop-b.png" && b=$tmp/crop-b.png
  fi
  local n
  n=$(compare -metric AE "$a" "$b" null: 2>&1) || true
  [[ $n =~ ^[0-9]+$ ]] && echo "$n" || echo size
}

# place SHOT: where the window's picture is in SHOT: the largest 4:3
# rectangle, centred. Sets pw, ph (its size), left and top.
place() {
  local size w h
  size=$(identify -format '%w %h' "$1") || return 1
  read -r w h <<<"$size"
  if ((w * 3 <= h * 4)); then pw=$w ph=$((w * 3 / 4)); else ph=$h pw=$((h * 4 / 3)); fi
  ((pw >= 640)) || return 1
  left=$(((w - pw) / 2))
  top=$(((h - ph) / 2))
}

# picture SHOT OUT [HEIGHT]: the picture cut out of SHOT and taken back to
# the screen's pixels (640 x 400, the text screen's, unless HEIGHT says).
picture() {
  place "$1" || return 1
  "$convert" "$1" -crop "${pw}x${ph}+$left+$top" +repage -sample "640x${3:-400}!" "$2"
}

# shows NAME: the window's picture is the reference NAME, pixel for pixel.
shows() {
  shot now && picture "$tmp/now.png" "$tmp/now-picture.png" || return 1
  local n
  n=$(differing "$tmp/now-picture.png" "$tmp/$1.png")
  compared="its picture $tmp/now-picture.png differs from $tmp/$1.png in $n pixels"
  [[ $n == 0 ]]
}

# ---- 0. No display: said so at once ----

env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS="$window_asan" "$prog" --ui=window --data "$tmp/sample" \
  >"$tmp/app.out" 2>"$tmp/app.err" </dev/null &
app_pid=$!
app_ends
[[ $status == 1 ]] || fail "without a display the program ended with status $status, not 1"
grep -q "no display" "$tmp/app.err" || fail "without a display the program did not say so"
: >"$tmp/app.err"

# The window is a program beside corvane; without it --ui=window says so.
mkdir "$tmp/alone"
cp "$prog" "$(dirname "$prog")/corvane-screens" "$tmp/alone/"
ASAN_OPTIONS="$window_asan" "$tmp/alone/$(basename "$prog")" --ui=window --data "$tmp/sample" \
  >"$tmp/app.out" 2>"$tmp/app.err" </dev/null
status=$?
[[ $status == 1 ]] || fail "without the window program --ui=window ended with status $status, not 1"
grep -q "the window front-end could not be started: .*corvane-window" "$tmp/app.err" ||
  fail "without the window program --ui=window did not say so: $(cat "$tmp/app.err")"
: >"$tmp/app.err"

# ---- 1. The screens, typed text, the cursor, closing the window ----

start_app SDL_AUDIODRIVER=dummy -- || fail "the program did not start"
wait_until "the disclaimer in the window" shows disclaimer
geometry() { xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p'; }
# The screen is 1600 x 1000: the window opens at 4:3, 1200 x 900.
[[ $(geometry) == 1200x900 ]] || fail "the window opened at $(geometry), not 1200x900"
keys space
wait_until "the main menu in the window" shows menu
# The title rows (the box over rows 1-3) are the scripted mode's, and they
# are not blank: the title's green is there.
cp "$tmp/now-picture.png" "$tmp/menu-window.png"
[[ $(differing "$tmp/menu-window.png" "$tmp/menu.png" "640x48+0+0") == 0 ]] ||
  fail "the title rows differ from the scripted mode's picture"
green=$("$convert" "$tmp/menu-window.png" -crop "640x48+0+0" +repage \
        -fill white -opaque '#00AA00' -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)
((green > 500)) || fail "the title rows hold only $green green pixels"

keys F3
wait_until "the core selection menu" shows selection
keys 0
xdotool type --delay 50 e5
# The prompt "pn: " is at row 23, column 21; the cursor after "e5" at
# column 27. It blinks: the window shows the scripted mode's picture while
# it is off, and the same but for its underline (rows 13-14 of the cell)
# while it is on.
wait_until "the part-number prompt with the typed text" shows prompt
underline_seen() {
  shot now && picture "$tmp/now.png" "$tmp/now-picture.png" || return 1
  local ref whole cell
  ref=$tmp/prompt.png
  whole=$(differing "$tmp/now-picture.png" "$ref")
  cell=$(differing "$tmp/now-picture.png" "$ref" "8x2+208+365")
  [[ $whole != 0 && $whole == "$cell" && $cell -ge 8 ]]
}
wait_until "the cursor's underline" underline_seen

# A key with a modifier is its PC key string alone: Alt-X in the prompt types
# no "x" (the narrowing finds the "E5" cores, not "E5X" ones), and Shift-F9
# on the menu resets the selection (F9 alone would open the statistics).
keys alt+x Return
wait_until "the selection narrowed by the part number typed, without an x" shows narrowed
keys shift+F9
wait_until "the selection reset by Shift-F9" shows reset

wmctrl -c "Corvane Core Catalogue" || fail "wmctrl could not close the window"
app_ends
[[ $status == 0 ]] || fail "closing the window ended the program with status $status, not 0"
window_is_gone || fail "the window is still there after the program ended"

# ---- 2. Scaling when resized; no sound device; F10 quits ----

start_app SDL_AUDIODRIVER=no-such-driver -- || fail "the program did not start without sound"
keys space
wait_until "the main menu" shows menu
# Smaller, then larger: the picture fills the largest 4:3 rectangle,
# centred, the window black around it.
for size in 1000x700 1400x900 1000x900; do
  # Asked again while it has not taken: a busy window manager may drop a
  # request that comes while it is still at the one before.
  resized() { [[ $(geometry) == "$size" ]] || { xdotool windowsize "$win" "${size%x*}" "${size#*x}"; false; }; }
  wait_until "the window to take the size $size" resized
  wait_until "the picture scaled into $size" shows menu
  expected=$(case $size in 1000x700) echo "933x700 33 0" ;; 1400x900) echo "1200x900 100 0" ;; *) echo "1000x750 0 75" ;; esac)
  [[ "${pw}x$ph $left $top" == "$expected" ]] || fail "in $size the picture is ${pw}x$ph at ($left, $top)"
  w=${size%x*} h=${size#*x}
  for border in "${left}x$h+0+0" "${left}x$h+$((w - left))+0" "${w}x$top+0+0" "${w}x$top+0+$((h - top))"; do
    [[ $border == 0x* || $border == *x0+* ]] && continue
    lit=$("$convert" "$tmp/now.png" -crop "$border" +repage -format '%[fx:round(maxima*255)]' info:)
    [[ $lit == 0 ]] || fail "in $size the letterbox border $border is not black"
  done
done
keys F10
app_ends
[[ $status == 0 ]] || fail "F10 ended the program with status $status, not 0"

# ---- 3. The tones ----

# half_periods FILE: "LENGTH COUNT" for each length of the runs of samples of
# one sign in 16-bit sound, the first and last run of each tone included.
half_periods() {
  od -An -v -td2 -w2 "$1" | awk '
    { s = ($1 > 0) ? 1 : ($1 < 0 ? -1 : 0)
      if (s == prev && s != 0) n++
      else { if (prev != 0) runs[n]++; n = 1 }
      prev = s }
    END { if (prev != 0) runs[n]++; for (k in runs) print k, runs[k] }'
}
# runs_of LENGTH: how many runs of exactly LENGTH samples were played.
runs_of() { awk -v k="$1" '$1 == k { print $2; found = 1 } END { if (!found) print 0 }' "$tmp/runs"; }

for quiet in "" /Q; do
  rm -f "$tmp/sound.raw"
  start_app SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$tmp/sound.raw" -- $quiet ||
    fail "the program did not start with the disk sound driver"
  keys space
  wait_until "the main menu" shows menu
  # Z is no choice of the selection menu: it buzzes. The hot key 0 accepts
  # the part-number entry: it clicks. Enter on the empty prompt buzzes and
  # leaves it.
  keys F3
  wait_until "the core selection menu" shows selection
  keys z 0
  wait_until "the part-number prompt" shows prompt-empty
  keys Return F10 F10
  app_ends
  [[ $status == 0 ]] || fail "the run with sound ${quiet:-on} ended with status $status"
  half_periods "$tmp/sound.raw" >"$tmp/runs"
  # At 48000 samples a second, 200 Hz has half periods of 120 samples and
  # 2000 Hz of 12.
  buzz=$(runs_of 120)
  click=$(runs_of 12)
  ((buzz >= 15)) || fail "no error buzz was played (sound ${quiet:-on}): $(tr '\n' ' ' <"$tmp/runs")"
  if [[ -z $quiet ]]; then
    ((click >= 50)) || fail "no key click was played: $(tr '\n' ' ' <"$tmp/runs")"
  else
    ((click == 0)) || fail "/Q still played a key click: $(tr '\n' ' ' <"$tmp/runs")"
  fi
done

# ---- 4. A start-up that ends the program leaves its messages ----

mkdir "$tmp/empty"
start_app SDL_AUDIODRIVER=dummy -- --data "$tmp/empty" || fail "the program did not start on an empty folder"
keys space space  # the disclaimer, then "Material Files Not Found"
app_ends
[[ $status == 1 ]] || fail "a start-up without the core files ended with status $status, not 1"
grep -qx "File Core.db1 Not Found" "$tmp/app.out" ||
  fail "the start-up messages were not printed after the window closed: $(cat "$tmp/app.out")"

# ---- 5. An outline drawing reached through the program ----

# The outline viewer's first figure on the 640 x 350 screen: it fills the
# same 4:3 rectangle as the text screen.
printf '%s\n' Space F5 Space "Png $tmp/outline.png" |
  "$prog" --data "$tmp/sample" --adapter=ega --script - >/dev/null || fail "the scripted mode could not draw the outline"
outline_shown() {
  shot now && picture "$tmp/now.png" "$tmp/now-outline.png" 350 || return 1
  local n
  n=$(differing "$tmp/now-outline.png" "$tmp/outline.png")
  compared="its picture $tmp/now-outline.png differs from $tmp/outline.png in $n pixels"
  [[ $n == 0 ]]
}
start_app SDL_AUDIODRIVER=dummy -- || fail "the program did not start for the outline"
keys space
wait_until "the main menu" shows menu
keys F5
sleep 0.3
keys space
wait_until "the outline viewer's first figure, as the scripted mode draws it" outline_shown
# Not a blank picture: the figure's lines are lit inside the viewport
# (rows 170-330 of the 640 x 350 screen).
lit=$("$convert" "$tmp/now-outline.png" -crop "630x150+5+175" +repage \
      -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
((lit > 200)) || fail "the outline's viewport holds only $lit lit pixels"
wmctrl -c "Corvane Core Catalogue" || fail "wmctrl could not close the window"
app_ends
[[ $status == 0 ]] || fail "closing the window on the outline ended the program with status $status, not 0"

# ---- 6. Printing from the window goes where the command line says ----

# The form feed of the core selection screen (F7, "7", Esc on the menu
# that opens again), once to --lpt1 and once to CORVANE_LPT2 with /LPT2.
printed() { [[ -s $1 ]]; }
for port in 1 2; do
  out=$tmp/lpt$port.prn
  if [[ $port == 1 ]]; then
    start_app SDL_AUDIODRIVER=dummy -- "--lpt1=$out" || fail "the program did not start with --lpt1"
  else
    start_app SDL_AUDIODRIVER=dummy "CORVANE_LPT2=$out" -- /LPT2 || fail "the program did not start with /LPT2"
  fi
  keys space
  wait_until "the main menu" shows menu
  keys F3
  sleep 0.3
  keys F7
  sleep 0.3
  keys 7
  wait_until "the form feed in LPT$port's file" printed "$out"
  [[ $(od -An -c "$out" | tr -s ' ') == " \f \r \n" ]] ||
    fail "LPT$port's file holds $(od -An -c "$out"), not one form feed"
  wmctrl -c "Corvane Core Catalogue" || fail "wmctrl could not close the window"
  app_ends
  [[ $status == 0 ]] || fail "closing the window after printing ended the program with status $status, not 0"
done

echo "window_xvfb: all checks passed"
