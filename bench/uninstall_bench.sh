#!/bin/sh
# Deleting 10,000 files in about 50 folders: uninstall.exe -silencedelete against a bare Win32
# loop (both under Wine) and native rm -rf, on identical trees in tmpfs. The trees live in
# the bench's own scratch folder in /dev/shm, reached through drive b:, mapped for this run only.
set -e
build=$(cd "${1:?usage: uninstall_bench.sh BUILD_DIR}" && pwd)
rounds=${ROUNDS:-3}
files_per_folder=200
unset LU_X11_DISPLAY
. "$(dirname "$0")/../tools/wine-env.sh"

scratch=$(mktemp -d /dev/shm/velora-bench.XXXXXX)
drive="$WINEPREFIX/dosdevices/b:"
[ -e "$drive" ] && { echo "drive b: is already mapped in $WINEPREFIX; not touching it"; exit 1; }
ln -s "$scratch" "$drive"
trap 'rm -f "$drive"; rm -rf "$scratch"' EXIT INT TERM

# 5 top folders with 10 sub-folders each: 50 folders of 200 files.
make_tree() {
  for top in 1 2 3 4 5; do
    for sub in 0 1 2 3 4 5 6 7 8 9; do
      d="$1/part $top/set $sub"
      mkdir -p "$d"
      (cd "$d" && seq -f "file %03g.dat" "$files_per_folder" | tr '\n' '\0' | xargs -0 sh -c 'for f; do echo data > "$f"; done' sh)
    done
  done
}
make_tree "$scratch/template"
files=$(find "$scratch/template" -type f | wc -l)
folders=$(find "$scratch/template" -mindepth 1 -type d | wc -l)
for r in $(seq "$rounds"); do
  for kind in loop uninstall inproc logged rm; do cp -a "$scratch/template" "$scratch/$kind-$r"; done
done
echo "trees: $files files in $folders folders each, $rounds rounds, on tmpfs"

best_rm=
for r in $(seq "$rounds"); do
  start=$(date +%s%N)
  rm -rf "$scratch/rm-$r"
  t=$(( $(date +%s%N) - start ))
  [ -z "$best_rm" ] || [ "$t" -lt "$best_rm" ] && best_rm=$t
done
rm_seconds=$(awk "BEGIN { printf \"%.4f\", $best_rm / 1e9 }")

cd "$build"
"$build/winerun" "$build/bench/uninstall_bench.exe" 'b:\' 'y:\app\uninstall.exe' "$rounds" "$files" "$rm_seconds"
