#!/usr/bin/env bash
# Builds the program (once configured, only what changed) and runs it on the example game:
#   ./run.sh                     the windowed client (it hosts the echo server in its window)
#                                when a display is present, else the headless echo server
#   ./run.sh -s                  the headless echo server
#   ./run.sh -s -cqor.game.assets.scripts.init=client   a headless client of it
# Other arguments are passed on to the program. GLASSMEADOW_BIN names an already built
# program and skips the installation and the build.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

program=${GLASSMEADOW_BIN:-}
if [ -z "$program" ]; then
  source tools/install-packages.sh
  [ -f build-run/build.ninja ] ||
    cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_BUILD_TESTS=OFF \
      -DGM_BUILD_BENCH=OFF >/dev/null
  cmake --build build-run --target Glassmeadow
  program="$root/build-run/src/game/Glassmeadow"
fi
program=$(realpath "$program")

# The program takes the server switch in first place only.
server=false
arguments=()
for argument in "$@"; do
  case "$argument" in
    -s | --server) server=true ;;
    *) arguments+=("$argument") ;;
  esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then server=true; fi

cd examples/echo
if $server; then
  exec "$program" -s "${arguments[@]}"
fi
exec "$program" "${arguments[@]}"
