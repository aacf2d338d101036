#!/bin/sh
# Creates or refreshes the build's private Wine prefixes: headless, with font replacements, and
# with every drive and shell folder confined to the build tree (the uninstaller deletes folders).
#   y: -> the build tree (where the programs under test live)
#   z: -> <build>/sandbox (scratch space; a fresh prefix would map it to /)
#   q: -> <build>/sandbox/q-root (a scratch "drive root" for tests)
# The screen tests' prefix is a copy of it that uses Wine's X11 driver (see wine-env.sh).
set -e
build=$(cd "${1:?usage: wine-prefix.sh BUILD_DIR}" && pwd)
unset LU_X11_DISPLAY
. "$(dirname "$0")/wine-env.sh"
version=6   # raise when the settings below change
stamp() { cat "$1/.prefix-version" 2>/dev/null || true; }
reg() { wine reg add "$@" /f >/dev/null 2>&1; }

make_headless_prefix() {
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
  echo "$version" > "$WINEPREFIX/.prefix-version"
  echo "wine prefix ready: $WINEPREFIX"
}

# The copy starts headless (its Graphics value is still null), so setting the value runs no
# display; its own wineserver is ended before anything uses the X11 driver.
make_x11_prefix() {
  rm -rf "$wine_x11_prefix"
  cp -a "$wine_headless_prefix" "$wine_x11_prefix"
  WINEPREFIX="$wine_x11_prefix" reg 'HKCU\Software\Wine\Drivers' /v Graphics /d x11
  WINEPREFIX="$wine_x11_prefix" wineserver -k || true
  WINEPREFIX="$wine_x11_prefix" wineserver -w || true
  echo "wine prefix ready: $wine_x11_prefix (X11 driver, for the screen tests)"
}

[ "$(stamp "$wine_headless_prefix")" = "$version" ] || make_headless_prefix
[ "$(stamp "$wine_x11_prefix")" = "$version" ] || make_x11_prefix
