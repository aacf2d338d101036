#!/bin/sh
# Shows what an uninstall does: installs the sandbox Velora product into the build's Wine
# prefix, uninstalls it silently (staged copy), installs it again and runs the deleting model.
set -e
build=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
. "$(dirname "$0")/wine-session.sh"
cd "$build"   # the build tree is drive y:, so Wine starts the programs in a folder it knows

run() { "$build/winerun" "$@"; }
sandbox() { run "$build/sandbox-bin/velora-sandbox.exe" "$@"; }
folder='z:\demo\Velora'             # the install folder as Windows sees it
unix_folder="$build/sandbox/demo"   # the same place on this machine (scratch drive z:)
log=$(ls "$build"/wine/drive_c/users/*/AppData/Roaming/kestrin/velcast/setup/velcastUnist.log 2>/dev/null | head -1 || true)
log_lines() { [ -n "$log" ] && [ -f "$log" ] && iconv -f UTF-16 -t UTF-8 "$log" | tr -d '\r' | wc -l || echo 0; }
log_since() { # log lines written after line $1
  log=$(ls "$build"/wine/drive_c/users/*/AppData/Roaming/kestrin/velcast/setup/velcastUnist.log | head -1)
  iconv -f UTF-16 -t UTF-8 "$log" | tr -d '\r' | tail -n +"$(( $1 + 1 ))" | grep -v '^$' | sed 's/^/    /'
}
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
before=$(log_lines)
run "$folder\\uninstall.exe" -silence
sandbox wait 20
title "What is left"
echo "Registry entries and shortcuts stay in the silent model. The velcast.exe in bin\\ does not"
echo "run from the install folder itself, so it was not terminated and its file could not be"
echo "deleted; \"read only.dat\" fails too (attributes are not changed), so the folder stays."
sandbox report "$folder"
echo "staging folder (the copies; the next run empties it first):"
find "$build"/wine/drive_c/users/*/AppData/Roaming/kestrin/velcast/setup/uninstall -mindepth 1 | sed "s|^$build/wine/drive_c|    C:|; s|/|\\\\|g"
title "Log of this run"
log_since "$before"

cleanup
title "3. Install again, then the deleting model: uninstall.exe -delete -path \"$folder\""
sandbox install "$folder" >/dev/null
sandbox start "$folder\\velcast.exe"
echo "It deletes the folder on a worker thread, then removes the registry entries and shortcuts."
before=$(log_lines)
run "$build/app/uninstall.exe" -delete -path "$folder"
sandbox wait 20
title "What is left"
echo "Only the read-only file; the autostart key itself belongs to Windows and stays."
sandbox report "$folder"
title "Log of this run"
log_since "$before"
cleanup
