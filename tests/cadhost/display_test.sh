#!/usr/bin/env bash
# cadhost --display under a virtual X server: the real pointer, moved with
# xdotool, rests on the courtyard's fountain; the X window, captured with
# xwd, shows the popup exactly as the stand-in's screen does (#shot at the
# same moment). The server and the host are always stopped, and each is
# bounded in time.
#
#   display_test.sh CADHOST MODULE DRAWING DISPLAY_CHECK
set -euo pipefail
cadhost=$1 module=$2 drawing=$3 check=$4
work=$(mktemp -d)
server="" host=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$host" ]; then kill "$host" 2>/dev/null || true; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "display test: $*"
  for f in out err xvfb.log; do
    [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }
  done
  exit 1
}

# Tries a command every tenth of a second for up to $1 seconds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The server picks a display number nobody uses and writes it to fd 5, so
# that runs side by side never race for one.
timeout 55 Xvfb -displayfd 5 -screen 0 1400x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 5>"$work/display" &
server=$!
wait_for 10 grep -q '[0-9]' "$work/display" || fail "the X server did not start"
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
wait_for 10 xdotool getmouselocation || fail "the X server did not start"

mkfifo "$work/in"
timeout 45 "$cadhost" --profile "$work/profile" --display --arxload "$module" "$drawing" \
  <"$work/in" >"$work/out" 2>"$work/err" &
host=$!
exec 3>"$work/in"
wait_for 15 xdotool search --name '^AutoCAD' || fail "the host's window did not appear"
window=$(xdotool search --name '^AutoCAD' | head -1)

# Where the fountain's rim (23, 14) is on the stand-in's screen, and where
# the main window is.
echo "#screen" >&3
echo "#pixel 23 14" >&3
wait_for 10 grep -q '^pixel: ' "$work/out" || fail "no answer to #pixel"
read -r _ _ mainX mainY _ _ < <(grep '^main window: ' "$work/out")
read -r _ pixelX pixelY < <(grep '^pixel: ' "$work/out")

xdotool mousemove --window "$window" $((pixelX - mainX)) $((pixelY - mainY))
# The popup shows after the hover delay, 500 ms of real time: asked for
# until it says so (a busy machine may take longer), then pictured.
shown=""
for _ in $(seq 40); do
  sleep 0.5
  echo "#popup" >&3
  sleep 0.1
  if grep -q '^scope: shown' "$work/out"; then shown=yes; break; fi
done
[ -n "$shown" ] || fail "the popup did not show"
echo "#shot $work/shot.png" >&3
wait_for 10 test -s "$work/shot.png" || fail "#shot wrote nothing"
# One more frame for the window to show what the shot saw.
sleep 0.3
xwd -id "$window" -silent -out "$work/window.xwd" || fail "xwd could not capture the window"
read -r _ _ popupX popupY popupW popupH < <(grep '^scope: shown' "$work/out" | tail -1)
"$check" "$work/window.xwd" "$work/shot.png" "$mainX" "$mainY" "$popupX" "$popupY" "$popupW" "$popupH" ||
  fail "the window does not show what the screen shows"
