#!/bin/sh
# Runs every benchmark program of the build under Wine, one after the other.
set -e
build=$(cd "${1:?usage: run-bench.sh BUILD_DIR}" && pwd)
. "$(dirname "$0")/wine-session.sh"
for b in "$build"/bench/*.exe; do
  [ -e "$b" ] || continue
  echo "== $(basename "$b")"
  "$build/winerun" "$b"
done
# Benchmarks that compare against native tools are scripts; they get the build directory.
for s in "$(dirname "$0")"/../bench/*.sh; do
  [ -e "$s" ] || continue
  echo "== $(basename "$s")"
  sh "$s" "$build"
done
