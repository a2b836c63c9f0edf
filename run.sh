#!/usr/bin/env bash
# Builds the program and the level library (once configured, only what changed) and runs a game:
#   ./run.sh [--game DIR] [program arguments…]
#   ./run.sh                               the echo example: the windowed client (it hosts the
#                                          echo server in its window) when a display is present,
#                                          else the headless echo server
#   ./run.sh --game examples/dungeon       the dungeon example: generated floors in a window
#   ./run.sh -s                            the headless server of the game
#   ./run.sh -s -cqor.game.assets.scripts.init=client   a headless client of the echo server
# DIR is a game folder (one holding config.json; default examples/echo), relative to the folder
# run.sh is started from. The program runs inside it: it reads config.json from its working
# folder. Other arguments are passed on to the program.
# The folder of libossarlevel.so is put first on LD_LIBRARY_PATH, so a game's scripts load it by
# name: ffi.load("ossarlevel").
# GLASSMEADOW_BIN names an already built program and skips the installation and the build;
# OSSARLEVEL_LIB then names an already built libossarlevel.so (else none is offered).
# The build runs CMAKE_BUILD_PARALLEL_LEVEL (or JOBS) jobs at once, by default one per core.
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")"
root=$(pwd)

game="$root/examples/echo"
server=false
arguments=()
while (($#)); do
  case "$1" in
    --game)
      [ $# -ge 2 ] || { echo "run.sh: --game needs a folder" >&2; exit 2; }
      game=$(cd "$caller" && realpath -m -- "$2")
      shift 2
      ;;
    # The program takes the server switch in first place only.
    -s | --server) server=true; shift ;;
    *) arguments+=("$1"); shift ;;
  esac
done
if [ ! -f "$game/config.json" ]; then
  echo "run.sh: '$game' is no game folder (it holds no config.json)" >&2
  exit 2
fi

program=${GLASSMEADOW_BIN:-}
library=${OSSARLEVEL_LIB:-}
if [ -z "$program" ]; then
  source tools/install-packages.sh
  [ -f build-run/build.ninja ] ||
    cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_BUILD_TESTS=OFF \
      -DGM_BUILD_BENCH=OFF >/dev/null
  jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-${JOBS:-$(nproc)}}
  cmake --build build-run -j "$jobs" --target Glassmeadow ossarlevel
  program=$(find build-run/ -type f -name Glassmeadow -perm -u+x -print -quit)
  library=$(find build-run/ -type f -name libossarlevel.so -print -quit)
  [ -n "$program" ] || { echo "run.sh: the build left no Glassmeadow program in build-run" >&2; exit 1; }
fi
program=$(realpath "$program")
if [ -n "$library" ]; then
  export LD_LIBRARY_PATH="$(dirname "$(realpath "$library")")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then server=true; fi

cd "$game"
if $server; then
  exec "$program" -s "${arguments[@]}"
fi
exec "$program" "${arguments[@]}"
