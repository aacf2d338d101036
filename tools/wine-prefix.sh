#!/bin/sh
# Creates or refreshes the build's private Wine prefix: headless, with font replacements, and
# with every drive and shell folder confined to the build tree (the uninstaller deletes folders).
#   y: -> the build tree (where the programs under test live)
#   z: -> <build>/sandbox (scratch space; a fresh prefix would map it to /)
#   q: -> <build>/sandbox/q-root (a scratch "drive root" for tests)
set -e
build=$(cd "${1:?usage: wine-prefix.sh BUILD_DIR}" && pwd)
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEARCH=win32 HOME="$build/home"
export WINEDLLOVERRIDES="mscoree,mshtml="
version=6   # raise when the settings below change
stamp="$WINEPREFIX/.prefix-version"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && exit 0

mkdir -p "$build/sandbox" "$HOME"
wineboot -i >/dev/null 2>&1 || true
wineserver -w

dev="$WINEPREFIX/dosdevices"
for link in "$dev"/*; do
  case "$(basename "$link")" in c:) ;; *) rm -f "$link" ;; esac
done
mkdir -p "$build/sandbox/q-root"
ln -s "$build/sandbox" "$dev/z:"
ln -s "$build/sandbox/q-root" "$dev/q:"
ln -s "$build" "$dev/y:"

# Shell folders must be real folders of the prefix, never links into the host's home.
for d in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$d" ]; then rm -f "$d"; mkdir -p "$d"; fi
done

reg() { wine reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\Wine\Drivers' /v Graphics /d null
# A crashing program ends at once (a "debugger" that exits) instead of hanging in winedbg.
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d 'cmd /c exit %ld %ld'
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1
r='HKCU\Software\Wine\Fonts\Replacements'
reg "$r" /v "Microsoft YaHei" /d "WenQuanYi Micro Hei"
reg "$r" /v "SimSun" /d "WenQuanYi Micro Hei"
for f in "Microsoft Sans Serif" "Arial" "Tahoma"; do reg "$r" /v "$f" /d "Liberation Sans"; done
cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
wineserver -k || true
wineserver -w || true
echo "$version" > "$stamp"
echo "wine prefix ready: $WINEPREFIX"
