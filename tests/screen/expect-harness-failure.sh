#!/bin/sh
# Runs screen-test.sh with the given PATH and passes when the harness fails with the expected
# message, as it must when Xvfb is missing or cannot start.
#   usage: expect-harness-failure.sh SEARCH_PATH MESSAGE BUILD_DIR PROGRAM.exe
search_path=$1 message=$2
shift 2
output=$(env PATH="$search_path" /bin/sh "$(dirname "$0")/screen-test.sh" "$@" 2>&1)
status=$?
echo "$output"
[ "$status" -ne 0 ] || { echo "expected the harness to fail, it ended with 0"; exit 1; }
case "$output" in
  *"$message"*) exit 0 ;;
  *) echo "expected the message: $message"; exit 1 ;;
esac
