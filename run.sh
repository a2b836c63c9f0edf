#!/usr/bin/env bash
# Builds the program (once configured, only what changed) and runs it on the example game:
#   ./run.sh                                          the echo server
#   ./run.sh -cqor.game.assets.scripts.init=client    a client of it, in a second terminal
# GLASSMEADOW_BIN names an already built program and skips the installation and the build.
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

# There is no windowed client yet: the program always starts as the dedicated server.
cd examples/echo
exec "$program" -s "$@"
