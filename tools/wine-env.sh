# The Wine environment of a build, in one place: sourced by wine-prefix.sh, wine-session.sh,
# the screen tests and the build's winerun. Expects $build (absolute build directory).
#
# Two prefixes live in the build tree: <build>/wine is headless (null display driver) and runs
# everything by default; <build>/wine-x11 is its copy with Wine's X11 driver, chosen by setting
# LU_X11_DISPLAY to an X display (":5") that the screen tests started.
: "${build:?wine-env.sh needs \$build}"
wine_headless_prefix="$build/wine"
wine_x11_prefix="$build/wine-x11"
if [ -n "${LU_X11_DISPLAY:-}" ]; then
  export WINEPREFIX="$wine_x11_prefix" DISPLAY="$LU_X11_DISPLAY"
else
  export WINEPREFIX="$wine_headless_prefix"
fi
export WINEARCH=win32 HOME="$build/home"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
