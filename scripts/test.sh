#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an optimised build with
# warnings as errors, and under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs="$(nproc)"
# Software rendering with no display: the tests that draw use the offscreen video driver.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

for preset in ci-release ci-asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # The two fuzzing tests (script lines, data files) get half a minute each under the sanitizers,
  # a few seconds in the optimised build; the seed is fixed, so a run can be replayed.
  fuzz_seconds=2
  if [ "$preset" = ci-asan ]; then fuzz_seconds=30; fi
  MONSTER_ISLES_FUZZ_SECONDS="${MONSTER_ISLES_FUZZ_SECONDS:-$fuzz_seconds}" ctest --preset "$preset" -j "$jobs"
done
