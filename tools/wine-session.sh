# Sourced by the scripts that run Windows programs: the build's prefix, one persistent
# wineserver for the whole session, ended when the script exits.
# Expects $build (absolute build directory).
. "$(dirname "$0")/wine-env.sh"
wineserver -p
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null' EXIT INT TERM
# Start Wine's own background processes now, away from our pipes: started by a test, they would
# hold its output pipe open and the test would never seem to end.
wine cmd /c exit >/dev/null 2>&1 </dev/null
