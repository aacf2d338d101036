#!/bin/sh
# Shows what an uninstall does: installs the sandbox Velora product into the build's Wine
# prefix, uninstalls it silently (staged copy), installs it again and runs the deleting model,
# then the interactive uninstall a user sees: confirmation, the running page, Retry, the
# progress window and its final button. The windows run on an Xvfb of the demo's own and are
# clicked with xdotool; each step's screenshot and a contact sheet go to <build>/screenshots/.
# With DEMO_DISPLAY=1 they show on the user's own display ($DISPLAY) and the user clicks.
set -e
build=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
tools=$(cd "$(dirname "$0")" && pwd)
. "$tools/wine-session.sh"
cd "$build"   # the build tree is drive y:, so Wine starts the programs in a folder it knows

run() { "$build/winerun" "$@"; }
sandbox() { run "$build/sandbox-bin/velora-sandbox.exe" "$@"; }
folder='z:\demo\Velora'             # the install folder as Windows sees it
unix_folder="$build/sandbox/demo"   # the same place on this machine (scratch drive z:)
log_file() { ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kestrin/velcast/setup/velcastUnist.log 2>/dev/null | head -1; }
# The log is read as bytes: two processes append to it, and the staged copy starts its own
# lines with a byte-order mark, which a UTF-16 reader takes for a change of byte order.
log_size() { f=$(log_file); [ -n "$f" ] && stat -c %s "$f" || echo 0; }
log_since() { # the log written after byte $1; all of it when the log began anew (over 1 MiB)
  f=$(log_file)
  [ -n "$f" ] || return 0
  from=$1
  [ "$(stat -c %s "$f")" -ge "$from" ] || from=0
  tail -c +"$(( from + 1 ))" "$f" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r' | sed 's/^\xef\xbb\xbf//' |
    grep -v '^$' | sed 's/^/    /'
}
log_has() { log_since "$before" | grep -qF "$1"; }   # in this run's part of the log
title() { printf '\n==== %s\n' "$*"; }
cleanup() { sandbox stop "$folder" >/dev/null 2>&1 || true; rm -rf "$unix_folder"; }

echo "uninstall.exe: $(stat -c %s "$build/app/uninstall.exe") bytes, a 32-bit Windows GUI program run under Wine"
cleanup

title "1. Install the sandbox product into $folder and start it"
sandbox install "$folder"
sandbox start "$folder\\velcast.exe"
sandbox start "$folder\\bin\\velcast.exe"
title "What exists now"
sandbox report "$folder"

title "2. Silent uninstall: $folder\\uninstall.exe -silence"
echo "It copies itself to a fresh {GUID} staging folder, starts that copy with -silencedelete and ends."
echo "The copy terminates the programs running from the install folder and deletes the folder."
before=$(log_size)
run "$folder\\uninstall.exe" -silence
sandbox wait 20
title "What is left"
echo "Registry entries and shortcuts stay in the silent model. The velcast.exe in bin\\ does not"
echo "run from the install folder itself, so it was not terminated and its file could not be"
echo "deleted; \"read only.dat\" fails too (attributes are not changed), so the folder stays."
sandbox report "$folder"
echo "staging folder (the copies; the next run empties it first):"
find "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/kestrin/velcast/setup/uninstall -mindepth 1 | sed "s|^$WINEPREFIX/drive_c|    C:|; s|/|\\\\|g"
title "Log of this run (the uninstall.exe started and its staged copy)"
log_since "$before"
cleanup

# The windowed runs need a display: the build's X11 prefix (tools/wine-env.sh) with a
# wineserver of its own, on an Xvfb started here or on the user's display.
wineserver -k 2>/dev/null || true
timeout 20 wineserver -w 2>/dev/null || true
trap - EXIT
shots="$build/screenshots"
mkdir -p "$shots"
rm -f "$shots"/demo-*.png
xvfb_pid=""
end_all() {
  wineserver -k 2>/dev/null || true
  timeout 20 wineserver -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap end_all EXIT
trap 'exit 1' INT TERM

fail() { echo "demo: $*" >&2; exit 1; }
[ -f "$build/wine-x11/.prefix-version" ] || fail "the X11 prefix $build/wine-x11 is missing (make prefix)"
if [ "${DEMO_DISPLAY:-}" = 1 ]; then
  [ -n "${DISPLAY:-}" ] || fail "DEMO_DISPLAY=1 needs DISPLAY"
  display=$DISPLAY
else
  for tool in Xvfb xdpyinfo xdotool import montage compare; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (tools/setup-machine.sh installs it)"
  done
  # A free display number has no lock file (as in tests/screen/screen-test.sh).
  n=$(( 50 + $$ % 200 ))
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  # Black root: without a compositing manager X shows layered windows as if over black.
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -br >"$shots/demo-xvfb.log" 2>&1 &
  xvfb_pid=$!
  tries=0
  until xdpyinfo -display ":$n" >/dev/null 2>&1; do
    kill -0 "$xvfb_pid" 2>/dev/null && [ "$tries" -lt 100 ] || fail "Xvfb did not start on :$n"
    sleep 0.1; tries=$((tries + 1))
  done
  display=":$n"
fi
export LU_X11_DISPLAY="$display"
. "$tools/wine-env.sh"
wineserver -p 2>/dev/null || true   # one may already run for this prefix
wine cmd /c exit >/dev/null 2>&1 </dev/null

# Polls a command, 0.1 s apart, for at most $1 seconds.
wait_for() {
  limit=$(( $1 * 10 )); shift
  i=0
  until "$@"; do
    [ "$i" -lt "$limit" ] || return 1
    sleep 0.1; i=$((i + 1))
  done
}
# The visible X window whose title starts with $1 ("SORVEL" is the prompt, "Sorvel" the
# progress window), with its geometry in X Y W H.
window_of() { xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1; }
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}
window_sized() { w=$(window_of "$1") && [ -n "$w" ] && [ "$(geometry "$w" | cut -d' ' -f3-)" = "$2 $3" ]; }
await_window() { # title start, width, height: the window id once it is shown at that size
  wait_for 20 window_sized "$1" "$2" "$3" || fail "no $2x$3 window \"$1...\" within 20 s"
  sleep 0.5   # its first frames
  window_of "$1"
}
step=0
shot() { # the whole screen, the pointer off the windows
  step=$((step + 1))
  xdotool mousemove 2 2
  sleep 0.3
  file="$shots/demo-$step-$1.png"
  timeout 20 import -display "$display" -window root "$file"
  echo "screenshot $file"
}
# True when an area of the screen (W H X Y) differs from that of a screenshot in more than
# 100 pixels; the pointer is off the windows, so that no hover picture counts.
changed_from() {
  xdotool mousemove 2 2
  timeout 20 import -display "$display" -window root "$shots/demo-now.png"
  area="$2x$3+$4+$5"
  d=$(compare -metric AE "$1[$area]" "$shots/demo-now.png[$area]" null: 2>&1 || true)
  [ "${d%%.*}" -gt 100 ] 2>/dev/null
}
press() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.2; }
# Clicks a button at a window position until a command says it worked, three times at most:
# the pointer enters first, so that the button sees it arrive, and a window that a background
# process started only becomes active by a first click, which does nothing more (no window
# manager; a user clicks again too).
click_until() { # window, x, y, command...
  g=$(geometry "$1")
  bx=$(( ${g%% *} + $2 )) by=$(( $(echo "$g" | cut -d' ' -f2) + $3 ))
  shift 3
  tries=0
  while [ "$tries" -lt 3 ]; do
    xdotool mousemove $(( bx - 6 )) $(( by - 6 ))
    sleep 0.1
    xdotool mousemove "$bx" "$by"
    sleep 0.2
    press
    wait_for 3 "$@" && return 0
    tries=$((tries + 1))
  done
  return 1
}
# The prompt's OK (Retry) button and the progress window's sure button (window positions, the
# 8-pixel shadow included).
ok="123 173" sure="263 275"
no_window() { [ -z "$(window_of "$1")" ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
finish_run() { # background winerun pid: waits for it, bounded; its exit status in $status
  wait_for 20 gone "$1" || { kill "$1" 2>/dev/null; fail "a run did not end within 20 s"; }
  status=0; wait "$1" || status=$?
}

if [ "${DEMO_DISPLAY:-}" = 1 ]; then
  title "4. The interactive uninstall on $display: click through it yourself"
  sandbox install "$folder" >/dev/null
  sandbox start "$folder\\velcast.exe" | tee "$shots/demo-velcast.txt"
  pid=$(sed -n 's/.* as pid \([0-9]*\).*/\1/p' "$shots/demo-velcast.txt")
  echo "velcast.exe runs, so OK shows the running page; it is stopped after 20 s: then click Retry."
  run "$folder\\uninstall.exe" &
  first=$!
  sleep 20
  run taskkill /f /pid "$pid" >/dev/null 2>&1 || true
  echo "velcast.exe stopped: click Retry, then the final button (10 minutes at most)."
  wait_for 600 gone "$first" || true
  sandbox wait 600 || true
  sandbox report "$folder"
  cleanup
  exit 0
fi

title "3. Install again, then the deleting model: uninstall.exe -delete -path \"$folder\" (on $display)"
sandbox install "$folder" >/dev/null
sandbox start "$folder\\velcast.exe"
echo "It deletes the folder on a worker thread, then removes the registry entries and shortcuts;"
echo "its progress window waits for the sure button, which the demo clicks."
before=$(log_size)
run "$build/app/uninstall.exe" -delete -path "$folder" &
delete_run=$!
progress=$(await_window Sorvel 538 342)
wait_for 60 log_has "Clean finish, stop timer." || fail "the deleting run did not finish within 60 s"
sleep 0.5
shot delete-finished
click_until "$progress" $sure no_window Sorvel || fail "the sure button did not close the window"
finish_run "$delete_run"
echo "the sure button closed the window; exit code $status"
title "What is left"
echo "Only the read-only file; the autostart key itself belongs to Windows and stays."
sandbox report "$folder"
title "Log of this run"
log_since "$before"
cleanup

title "4. The interactive uninstall: $folder\\uninstall.exe with no options (on $display)"
sandbox install "$folder" >/dev/null
# Enough files for the progress window to be seen working, and no read-only file this time:
# the run ends as a full success.
mkdir -p "$unix_folder/Velora/data"
(cd "$unix_folder/Velora/data" && seq 1 1500 | sed 's/$/.dat/' | xargs touch)
run attrib -r "$folder\\read only.dat" >/dev/null
sandbox start "$folder\\velcast.exe" | tee "$shots/demo-velcast.txt"
velcast=$(sed -n 's/.* as pid \([0-9]*\).*/\1/p' "$shots/demo-velcast.txt")
before=$(log_size)
run "$folder\\uninstall.exe" &
first=$!
prompt=$(await_window SORVEL 356 216)
shot confirm
confirm_shot=$file
echo "OK with velcast.exe running: the prompt turns into the running page, OK into Retry."
set -- $(geometry "$prompt")
text_area="280 80 $(( $1 + 40 )) $(( $2 + 60 ))"
click_until "$prompt" $ok changed_from "$confirm_shot" $text_area || fail "the running page did not show"
prompt=$(await_window SORVEL 356 216)
shot running
echo "velcast.exe stopped (pid $velcast), then Retry: the prompt closes, the staged copy starts."
run taskkill /f /pid "$velcast" >/dev/null
click_until "$prompt" $ok no_window SORVEL || fail "Retry did not close the prompt"
finish_run "$first"
echo "the prompt's process ended with exit code $status"
progress=$(await_window Sorvel 538 342)
log_has "Clean finish, stop timer." && echo "(the cleaner was done before the screenshot)"
shot progress
echo "progress window at $(geometry "$progress") (x y width height)"
wait_for 60 log_has "Clean finish, stop timer." || fail "the cleaner did not finish within 60 s"
sleep 0.5
shot finished
click_until "$progress" $sure no_window Sorvel || fail "the final button did not close the window"
sandbox wait 20
shot closed
title "What is left"
sandbox report "$folder"
title "Log of this run (the prompt's process and the staged copy; the data\\ files left out)"
log_since "$before" | grep -vF 'Velora\data\'
cleanup

rm -f "$shots/demo-now.png" "$shots/demo-velcast.txt"
# The windows sit in the middle of the 1024x768 screen: the sheet shows that part of each step.
tiles="$build/screen-run-demo"
rm -rf "$tiles"; mkdir -p "$tiles"
set --
for f in "$shots"/demo-[0-9]-*.png; do
  name=$(basename "$f" .png)
  convert "$f" -crop 600x400+212+184 +repage "$tiles/$name.png"
  set -- "$@" -label "${name#demo-}" "$tiles/$name.png"
done
montage "$@" -tile 3x -geometry +6+6 -background '#303030' -fill white -pointsize 16 \
  "$shots/demo-contact-sheet.png"
rm -rf "$tiles"
echo
echo "screenshots and contact sheet: $shots/demo-contact-sheet.png"
