#!/usr/bin/env bash
# Starts the echo example's headless server and floods it with bench_net_udp_echo_flood_probe:
#   bench/net/udp/echo-flood.sh GLASSMEADOW PROBE [SECONDS [FLOODERS [SIZE [RECONNECT [TERM_AT]]]]]
#   bench/net/udp/echo-flood.sh GLASSMEADOW SWEEP_PROBE [ADDRESSES [ROUNDS [cut|connect]]]
# GLASSMEADOW is a built program (a Release build for figures that mean something), PROBE the
# built bench_net_udp_echo_flood_probe or SWEEP_PROBE bench_net_udp_address_sweep_probe; the
# other arguments go to the probe. The server's own output goes to
# echo-flood-server.log in the current folder; its line count is printed at the end.
# With ECHO_FLOOD_STALL=N the server script sleeps N seconds in its first tick, as a hung script
# would: the example then runs from a copy in a temporary folder, changed only by that sleep.
# With ECHO_FLOOD_TICKS=1 the server script (again a copy) logs each new longest tick, as the
# engine measured its event function, and at its end the number of ticks and the longest.
# Only 127.0.0.1 is used; the server is stopped at the end whatever happens.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 GLASSMEADOW PROBE [PROBE ARGUMENTS...]" >&2; exit 2; }
program=$(realpath "$1")
probe=$(realpath "$2")
shift 2
root=$(cd "$(dirname "$0")/../../.." && pwd)
log=$(pwd)/echo-flood-server.log
port=${ECHO_FLOOD_PORT:-47777}
game="$root/examples/echo"

copy=""
cleanup() {
  [ -n "${server:-}" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; }
  [ -n "$copy" ] && rm -rf "$copy"
}
trap cleanup EXIT
if [ -n "${ECHO_FLOOD_STALL:-}${ECHO_FLOOD_TICKS:-}" ]; then
  copy=$(mktemp -d)
  cp -r "$game/." "$copy/"
  game="$copy"
fi
if [ -n "${ECHO_FLOOD_TICKS:-}" ]; then
  sed -i "s|^bridge.script.setEventFunction(function(kind)\$|&\n    local t = bridge.perf.getTickTime()\n    if kind == 1 then ticks = (ticks or 0) + 1 end\n    if t > (longest or 0) then longest = t bridge.core.log(2, 'Probe', string.format('longest tick so far: %.1f ms (tick %d)', t * 1000, ticks or 0)) end\n    if kind == 2 then bridge.core.log(2, 'Probe', string.format('ticks: %d, longest %.1f ms', ticks or 0, (longest or 0) * 1000)) end|" \
    "$game/scripts/server.lua"
  grep -q "longest tick so far" "$game/scripts/server.lua" || { echo "could not add the tick log" >&2; exit 1; }
fi
if [ -n "${ECHO_FLOOD_STALL:-}" ]; then
  sed -i "s|^bridge.script.setEventFunction(function(kind)\$|&\n    if not stalled then stalled = true os.execute('sleep ${ECHO_FLOOD_STALL}') end|" \
    "$game/scripts/server.lua"
  grep -q "os.execute('sleep" "$game/scripts/server.lua" || { echo "could not add the stall" >&2; exit 1; }
fi

(cd "$game" && exec "$program" -s "-cecho.port=$port") >"$log" 2>&1 &
server=$!
for _ in $(seq 50); do
  grep -q "Hosting server on UDP port" "$log" && break
  sleep 0.1
done
grep -q "Hosting server on UDP port" "$log" || { echo "the echo server did not start; see $log" >&2; exit 1; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$probe" "$port" "$server" "$@"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "server log: $(wc -l <"$log") lines, $(wc -c <"$log") bytes"
