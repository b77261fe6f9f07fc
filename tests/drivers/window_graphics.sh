#!/usr/bin/env bash
# The graphics screens in the window: Xvfb with a window manager (openbox)
# runs the front-end driver (WindowGraphicsDriver.cpp), ImageMagick's
# import reads the window's pixels, wmctrl closes it.
#
#   bash window_graphics.sh <corvane_window_driver>
#
# In each graphics mode, on a 1600 x 1000 screen (the window opens at
# 1200 x 900, 4:3): the picture fills the window, and is the scripted
# mode's picture of the same screen, pixel for pixel, stretched to it; the
# title's text is lit in its colour; the
# one-pixel outline lines are there in their colour with black on either
# side; closing the window ends the driver with status 0. A failure prints
# what the test saw: the driver's standard error and output (and its status
# if it had ended), the logs of the X server and the window manager, and
# the last screenshot, in a folder then kept. The driver is
# built only with the window front-end, so this never skips: a tool that is
# not installed fails it (scripts/install-deps.sh installs them all).
set -u

driver=${1:?usage: window_graphics.sh <corvane_window_driver>}
[[ -x $driver ]] || { echo "FAIL: $driver is not an executable program" >&2; exit 1; }
for tool in Xvfb openbox wmctrl xdotool import compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done
convert=$(dirname "$(command -v import)")/convert  # ImageMagick's, not another
[[ -x $convert ]] || { echo "FAIL: ImageMagick's convert is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# In the sanitizer build the leak checker is off for the driver: SDL, D-Bus
# and Mesa keep allocations past the end of the program, some in libraries
# already unloaded, that cannot be told from a leak of ours (as in
# tests/scripts/window_xvfb.sh). The memory checks stay on.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

limit=15  # seconds any one wait may take before the test fails
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvane-window-graphics.XXXXXX")
xvfb_pid= wm_pid= app_pid=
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
show() {  # WHAT FILE: the end of FILE, under a heading, when it holds anything
  [[ -s $2 ]] || return 0
  echo "---- $1 ($2) ----" >&2
  tail -n 40 "$2" >&2
}
# A failure says what it saw: the driver's output, whether it still runs,
# the logs of the X server and the window manager, the last screenshot.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    echo "The driver had ended, with status $?." >&2
    app_pid=
  fi
  show "the driver's standard error" "$tmp/app.err"
  show "the driver's standard output" "$tmp/app.out"
  show "the X server's log" "$tmp/xvfb.log"
  show "the window manager's log" "$tmp/openbox.log"
  [[ -n $last_shot ]] && echo "The last screenshot: $last_shot${compared:+ ($compared)}" >&2
  keep=1
  exit 1
}
wait_until() {
  local what=$1 deadline=$((SECONDS + limit))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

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

title='^Corvane Core Catalogue$'
win=
# found_window: the driver's window is mapped; its id is in $win.
found_window() {
  win=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1)
  [[ -n $win ]]
}

# pixel FILE X Y: the colour of one pixel, as #RRGGBB.
pixel() { "$convert" "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '#%[hex:p{0,0}]' info: | cut -c1-7; }

for mode in ega cga; do
  # The screen's size in its own pixels, and the line colour: the 640 x 200
  # screen lit white.
  if [[ $mode == ega ]]; then
    frame_h=350 cell_h=14 ink='#FFFF55' text_ink='#55FFFF'
  else
    frame_h=200 cell_h=8 ink='#FFFFFF' text_ink='#FFFFFF'
  fi
  SDL_AUDIODRIVER=dummy "$driver" "$mode" "$tmp/$mode-ref.png" >"$tmp/app.out" 2>"$tmp/app.err" &
  app_pid=$!
  wait_until "the $mode window" found_window

  # On the 1600 x 1000 screen the window is 1200 x 900, 4:3, and the
  # picture fills it whatever the mode: each screen pixel a block of
  # 1200 / 640 by 900 / frame_h window pixels. Taking the pixel at each
  # block's centre gives the screen back, pixel for pixel.
  pw=1200 ph=900 left=0 top=0
  matches() {
    timeout 10 import -window "$win" "$tmp/shot.png" 2>/dev/null || return 1
    last_shot=$tmp/shot.png compared=
    local size n
    size=$(identify -format '%wx%h' "$tmp/shot.png")
    compared="the window is $size"
    [[ $size == "${pw}x${ph}" ]] || return 1
    "$convert" "$tmp/shot.png" -crop "${pw}x${ph}+$left+$top" +repage -sample "640x${frame_h}!" "$tmp/picture.png" ||
      return 1
    n=$(compare -metric AE "$tmp/picture.png" "$tmp/$mode-ref.png" null: 2>&1)
    compared="its picture $tmp/picture.png differs from $tmp/$mode-ref.png in $n pixels"
    [[ $n == 0 ]]
  }
  wait_until "the $mode picture to match the scripted mode's" matches

  # At a point of the picture (x, y in screen pixels of the mode), the
  # colour in the window, at the middle of the point's block.
  at() { pixel "$tmp/shot.png" $((left + (2 * $1 + 1) * pw / 1280)) $((top + (2 * $2 + 1) * ph / (2 * frame_h))); }
  # The horizontal line: pixel row 10 * cell_h + 1, from x 80 to 559.
  y=$((10 * cell_h + 1))
  for x in 80 320 559; do
    [[ $(at "$x" "$y") == "$ink" ]] || fail "$mode: the horizontal line is not at ($x, $y): $(at "$x" "$y")"
  done
  [[ $(at 320 $((y - 1))) == '#000000' && $(at 320 $((y + 1))) == '#000000' ]] ||
    fail "$mode: the horizontal line is more than one pixel high"
  [[ $(at 79 "$y") == '#000000' && $(at 560 "$y") == '#000000' ]] || fail "$mode: the horizontal line runs past its ends"
  # The vertical line: x 321, pixel rows 15 * cell_h to 20 * cell_h - 1.
  for y in $((15 * cell_h)) $((20 * cell_h - 1)); do
    [[ $(at 321 "$y") == "$ink" ]] || fail "$mode: the vertical line is not at (321, $y)"
  done
  [[ $(at 320 $((17 * cell_h))) == '#000000' && $(at 322 $((17 * cell_h))) == '#000000' ]] ||
    fail "$mode: the vertical line is more than one pixel wide"
  # The title, "OUTLINE TITLE" from column 3 of row 1, lit in its colour.
  lit=$("$convert" "$tmp/shot.png" -crop "$((13 * 8 * pw / 640))x$((cell_h * ph / frame_h))+$((2 * 8 * pw / 640))+$top" +repage \
        -fill white -opaque "$text_ink" -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:)
  ((lit > 200)) || fail "$mode: the title has only $lit pixels of its colour"

  wmctrl -c "Corvane Core Catalogue" || fail "$mode: wmctrl could not close the window"
  deadline=$((SECONDS + limit))
  while kill -0 "$app_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "$mode: the driver did not end"
    sleep 0.1
  done
  wait "$app_pid"
  status=$?
  app_pid=
  [[ $status == 0 ]] || fail "$mode: closing the window ended the driver with status $status, not 0"
done

echo "window_graphics: all checks passed"
