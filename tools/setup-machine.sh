#!/bin/sh
# Installs the Debian packages the build and its tests need, skipping what is present.
set -e
need="cmake g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb xdotool xclip x11-apps imagemagick
      fonts-wine fonts-wqy-microhei fonts-liberation librsvg2-bin googletest"
missing=""
for p in $need; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing packages:$missing (run as root to install them)" >&2
  exit 1
fi
echo "installing:$missing"
dpkg --print-foreign-architectures | grep -q i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq $missing >/dev/null
