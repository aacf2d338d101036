#!/bin/sh
# Folder links for the black-box tests, made on the host: Wine cannot make one from a program.
# Every link leads into the build tree (its scratch folders or its own prefix), never elsewhere.
#   make-links.sh BUILD_DIR
set -e
build=${1:?usage: make-links.sh BUILD_DIR}
sandbox="$build/sandbox"
mkdir -p "$sandbox/q-root"

# A link inside an install folder, to a folder outside it.
rm -rf "$sandbox/bb-link"
mkdir -p "$sandbox/bb-link/outside" "$sandbox/bb-link/Velora"
echo kept > "$sandbox/bb-link/outside/kept.txt"
ln -s "$sandbox/bb-link/outside" "$sandbox/bb-link/Velora/linked data"
mkdir -p "$sandbox/bb-link/outside empty"
ln -s "$sandbox/bb-link/outside empty" "$sandbox/bb-link/Velora/linked empty"

# Install folders that are themselves links: to an ordinary scratch folder, to the prefix's
# ProgramData and to the scratch drive root behind q:; and one to the prefix's profiles folder,
# through which a protected folder is spelled with a link in the middle of its path.
rm -rf "$sandbox/bb-toplink"
mkdir -p "$sandbox/bb-toplink/target/sub"
echo a > "$sandbox/bb-toplink/target/a.txt"
echo b > "$sandbox/bb-toplink/target/sub/b.txt"
ln -s "$sandbox/bb-toplink/target" "$sandbox/bb-toplink/ToScratch"
ln -s "$build/wine/drive_c/ProgramData" "$sandbox/bb-toplink/ToProgramData"
ln -s "$sandbox/q-root" "$sandbox/bb-toplink/ToDriveRoot"
ln -s "$build/wine/drive_c/users" "$sandbox/bb-toplink/ToUsers"

# A spare folder whose "Velora" is a link to the scratch drive root behind q:, for the test that
# swaps it in place of the install folder's parent while the uninstaller runs.
rm -rf "$sandbox/bb-swap"
mkdir -p "$sandbox/bb-swap/spare"
ln -s "$sandbox/q-root" "$sandbox/bb-swap/spare/Velora"
