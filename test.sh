#!/usr/bin/env bash
# Installs the dependencies, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test; then builds the threaded tests under ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")"

source tools/install-packages.sh

# Every tracked C and C++ file must match the repository's .clang-format.
command -v clang-format-14 >/dev/null || { echo "clang-format-14 is missing" >&2; exit 1; }
unformatted=$(git ls-files -z '*.h' '*.cpp' '*.c' |
  xargs -0 clang-format-14 --dry-run --Werror 2>&1 >/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u) || true
if [ -n "$unformatted" ]; then
  echo "These files differ from .clang-format:" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  echo "Fix them with: clang-format-14 -i" $unformatted >&2
  exit 1
fi

# Every include in src/ points to its own layer or below; the level library stands apart.
tools/check-layers

JOBS=${CMAKE_BUILD_PARALLEL_LEVEL:-${JOBS:-$(nproc)}}
export ALSOFT_DRIVERS=null
# intercept_tls_get_addr=0: g++ 12's sanitizer runtime takes a dynamic TLS block that malloc
# happened to place 16 bytes past a page start for an old-glibc block with a header, reads a
# start and size from the bytes before it, and its leak check then crashes scanning that
# range ("Tracer caught signal 11") after a test has passed. The blocks are heap memory
# reached through the thread's vector, so the leak check still sees what they point to.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Tests that need a display get a virtual one for the whole run.
XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null; then
  DISPLAY_NUM=$((90 + RANDOM % 100))
  Xvfb ":$DISPLAY_NUM" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$DISPLAY_NUM"
fi

# Debug: unoptimised sanitizer builds compile fastest and avoid g++ 12's false
# maybe-uninitialized reports in the standard headers at -O2.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGM_SANITIZE=ON -DGM_WERROR=ON -DGM_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build -j "$JOBS" --output-on-failure --timeout 300

# Release: the level library as it ships (optimised with its floor profile, the shared object
# link-time optimised) must make the same floors as the sanitizer build.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j "$JOBS" --target gm_levellib_tests
ctest --test-dir build-release -L levellib -j "$JOBS" --output-on-failure --timeout 300

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGM_TSAN=ON -DGM_WERROR=ON -DGM_BUILD_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$JOBS" --target gm_threaded_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp" ctest --test-dir build-tsan -L threads -LE floor_sweep -j "$JOBS" --output-on-failure \
  --timeout 300 --no-tests=ignore
