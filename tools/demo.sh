#!/bin/sh
# Prints the facts of the built uninstaller.
set -e
build=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
exe="$build/app/uninstall.exe"
echo "uninstall.exe: $(stat -c %s "$exe") bytes"
i686-w64-mingw32-objdump -f "$exe" | grep -E 'file format|architecture'
echo "imports:"; i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: /  /p'
