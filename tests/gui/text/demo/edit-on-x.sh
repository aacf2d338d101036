#!/bin/sh
# By hand, on a display of its own: types Latin and CJK text into the edit demo with xdotool,
# copies it out through the X clipboard (xclip) and pastes text put there from outside. Prints
# what the first field holds after each step; keeps <build>/screenshots/edit-typed.png.
#   usage: edit-on-x.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: edit-on-x.sh BUILD_DIR}" && pwd)
for tool in Xvfb xdotool xclip import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "edit-on-x: $tool is missing" >&2; exit 1; }
done
n=$(( 60 + $$ % 200 ))
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -br >/dev/null 2>&1 &
xvfb_pid=$!
demo_pid=""
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
for i in $(seq 50); do xdpyinfo -display ":$n" >/dev/null 2>&1 && break; sleep 0.1; done
export LU_X11_DISPLAY=":$n"
. "$(dirname "$0")/../../../../tools/wine-env.sh"
wineserver -p
out="$build/edit-demo.txt"
rm -f "$out"
mkdir -p "$build/screenshots"
wine "$build/tests/gui/text/edit_demo.exe" 'y:\edit-demo.txt' 25 &
demo_pid=$!
for i in $(seq 100); do
  [ -f "$out" ] && xdotool search --name "Edit fields" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
xdotool mousemove 300 172 click 1; sleep 0.5
xdotool type --delay 60 "Velora ab"; sleep 1
echo "after Latin: $(cat "$out")"
# One CJK character per call: xdotool remaps a spare key for each, and a fast second one is lost.
for c in 卸 载 中 文; do xdotool type --delay 200 "$c"; sleep 0.4; done
echo "after CJK: $(cat "$out")"
import -display ":$n" -window root "$build/screenshots/edit-typed.png"
xdotool key ctrl+a; sleep 0.3; xdotool key ctrl+c; sleep 0.5
echo "xclip reads: $(timeout 5 xclip -o -selection clipboard 2>&1)"
printf 'from X' | timeout 5 xclip -i -selection clipboard; sleep 0.5
xdotool key End; sleep 0.2; xdotool key ctrl+v; sleep 1
echo "after paste: $(cat "$out")"
