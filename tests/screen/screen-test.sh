#!/bin/sh
# Runs a screen test program on a real X display: an Xvfb of its own on a free display number,
# the build's X11 prefix (tools/wine-env.sh) under its own wineserver, and a small server that
# carries out the program's requests for the mouse and for screenshots, which a Windows program
# cannot make itself. Everything started here is ended here, by its process id.
#   usage: screen-test.sh BUILD_DIR PROGRAM.exe [program arguments]
#
# Requests are files <channel>/request.N holding one line; the answer is <channel>/reply.N with
# the exit status. Only these requests exist:
#   move X Y     pointer to screen position (X, Y)
#   down B, up B press or release mouse button B
#   shot NAME    screenshot of the root window into <build>/screenshots/NAME.png
#   burst NAME N N screenshots taken as fast as the X server gives them, NAME-1.png ... NAME-N.png
#   drag X1 Y1 X2 Y2  press at (X1, Y1), move to (X2, Y2), release: one request, because a
#                press that starts the system's window move returns only after the release
#   sheet NAME X Y W H SHOT...  the area (X, Y, W, H) of each screenshot SHOT, one under the
#                other, into NAME.png
#   type TEXT    xdotool types TEXT (UTF-8) into the window that has the keyboard focus
#   key KEYS     xdotool presses the key combination KEYS, such as ctrl+c
#   clip-out     the X clipboard's text (xclip) into <channel>/clip-out.txt
#   clip-in TEXT TEXT becomes the X clipboard's text, held by an xclip ended here
set -u
build=$(cd "${1:?usage: screen-test.sh BUILD_DIR PROGRAM.exe}" && pwd)
program=${2:?usage: screen-test.sh BUILD_DIR PROGRAM.exe}
shift 2
fail() { echo "screen test: $*" >&2; exit 1; }

command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed (package xvfb; tools/setup-machine.sh installs it)"
for tool in xdpyinfo xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/setup-machine.sh installs it)"
done
[ -f "$build/wine-x11/.prefix-version" ] || fail "the X11 prefix $build/wine-x11 is missing (make prefix)"

channel="$build/screen-run"
rm -rf "$channel"
mkdir -p "$channel" "$build/screenshots"
xvfb_pid="" server_pid="" wineserver_started=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -f "$channel/xclip.pid" ] && kill "$(cat "$channel/xclip.pid")" 2>/dev/null
  if [ -n "$wineserver_started" ]; then
    wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A free display number has no lock file; another run may take the same number at the same
# moment, so a server that does not come up is tried once more on the next free number.
start_xvfb() {
  n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  # Black root: without a compositing manager X shows layered windows as if over black.
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -br >"$channel/xvfb.log" 2>&1 &
  xvfb_pid=$!
  tries=0
  while [ "$tries" -lt 100 ]; do   # 10 s at most
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      wait "$xvfb_pid" 2>/dev/null
      xvfb_pid=""
      return 1
    fi
    xdpyinfo -display ":$n" >/dev/null 2>&1 && { display=":$n"; return 0; }
    sleep 0.1
    tries=$((tries + 1))
  done
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  return 1
}
display=""
first=$(( 50 + $$ % 200 ))
start_xvfb "$first" || start_xvfb "$((first + 1))" ||
  fail "Xvfb failed to start: $(tail -n 3 "$channel/xvfb.log" | tr '\n' ' ')"

export LU_X11_DISPLAY="$display"
. "$(dirname "$0")/../../tools/wine-env.sh"
wineserver -p && wineserver_started=1

serve() {
  i=1
  while :; do
    request="$channel/request.$i"
    if [ ! -f "$request" ]; then sleep 0.01; continue; fi
    read -r verb a b rest <"$request"
    case "$verb" in
      # No --sync: it waits for ever when the pointer is already there. The program waits
      # for what the move causes instead.
      move) timeout 5 xdotool mousemove "$a" "$b" ;;
      down) timeout 5 xdotool mousedown "$a" ;;
      up) timeout 5 xdotool mouseup "$a" ;;
      shot)
        case "$a" in
          ''|*[!A-Za-z0-9_-]*) false ;;
          *) timeout 20 import -display "$display" -window root "$build/screenshots/$a.png" ;;
        esac ;;
      burst)
        case "$a$b" in
          ''|*[!A-Za-z0-9_-]*) false ;;
          *)
            # xwd is several times quicker than import; converted once all are taken.
            k=1
            while [ "$k" -le "$b" ]; do
              timeout 5 xwd -display "$display" -root -silent >"$channel/burst.$k.xwd" || break
              k=$((k + 1))
            done
            k=1
            while [ "$k" -le "$b" ]; do
              convert "$channel/burst.$k.xwd" "$build/screenshots/$a-$k.png" || break
              rm -f "$channel/burst.$k.xwd"
              k=$((k + 1))
            done
            [ "$k" -gt "$b" ] ;;
        esac ;;
      drag)
        set -- $rest
        timeout 10 xdotool mousemove "$a" "$b" sleep 0.1 mousedown 1 sleep 0.2 \
          mousemove $(( (a + $1) / 2 )) $(( (b + $2) / 2 )) sleep 0.1 mousemove "$1" "$2" sleep 0.2 mouseup 1 ;;
      sheet)
        set -- $rest
        case "$a$*" in
          ''|*[!A-Za-z0-9_\ -]*) false ;;
          *)
            geometry="$2x$3+$b+$1"
            shift 3
            sources=""
            for shot in "$@"; do sources="$sources $build/screenshots/$shot.png"; done
            # shellcheck disable=SC2086
            convert $sources -crop "$geometry" +repage -append "$build/screenshots/$a.png" ;;
        esac ;;
      type)
        text=$(sed -n '1s/^type //p' "$request")
        case "$text" in
          ''|-*) false ;;
          *) timeout 20 xdotool type --delay 200 "$text" ;;
        esac ;;
      key)
        case "$a" in
          ''|*[!A-Za-z0-9+_]*) false ;;
          *) timeout 5 xdotool key "$a" ;;
        esac ;;
      clip-out) timeout 5 xclip -o -selection clipboard >"$channel/clip-out.txt" ;;
      clip-in)
        # xclip serves the text in the foreground until another program takes the clipboard.
        [ -f "$channel/xclip.pid" ] && kill "$(cat "$channel/xclip.pid")" 2>/dev/null
        sed -n '1s/^clip-in //p' "$request" | tr -d '\n' >"$channel/clip-in.txt"
        xclip -i -selection clipboard -quiet "$channel/clip-in.txt" >/dev/null 2>&1 &
        echo $! >"$channel/xclip.pid"
        k=0
        until timeout 2 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$channel/clip-in.txt"; do
          k=$((k + 1))
          [ "$k" -lt 50 ] || break   # 5 s at most
          sleep 0.1
        done
        [ "$k" -lt 50 ] ;;
      *) echo "screen test: unknown request '$verb'" >&2; false ;;
    esac
    echo $? >"$channel/reply.tmp"
    mv "$channel/reply.tmp" "$channel/reply.$i"
    i=$((i + 1))
  done
}
echo "screen test: Xvfb on $display, prefix $WINEPREFIX"
limit=${SCREEN_TIMEOUT:-120}
# Straight through wine, not winerun, so that the output shows as it comes, also from a run
# that has to be stopped. Like winerun, a run in which Wine itself died of SIGSEGV (139) says
# nothing about the program and is repeated, at most twice, with a fresh request sequence.
attempt=1
while :; do
  rm -f "$channel"/request.* "$channel"/reply.*
  serve &
  server_pid=$!
  LU_SCREEN_CHANNEL='y:\screen-run' timeout -k 5 "$limit" wine "$program" "$@"
  status=$?
  kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=""
  [ "$status" -ne 139 ] || [ "$attempt" -ge 3 ] && break
  echo "screen test: wine itself crashed (SIGSEGV); running again" >&2
  attempt=$((attempt + 1))
done
[ "$status" -eq 124 ] && echo "screen test: $program did not end within $limit s" >&2
exit "$status"
