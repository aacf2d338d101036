#!/bin/sh
# Runs the whole ctest suite under one persistent wineserver.
set -u
build=$(cd "${1:?usage: run-tests.sh BUILD_DIR}" && pwd)
shift
. "$(dirname "$0")/wine-session.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
