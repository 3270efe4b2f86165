#!/usr/bin/env bash
# Builds quoribbs and runs every test, the leagues over the real binkd and
# crashmail among them, then builds the Windows program and runs its tests
# and a league under Wine (scripts/windows.sh). With --sanitize, builds and
# runs the native tests under AddressSanitizer and UndefinedBehaviorSanitizer
# instead (all but the leagues, and nothing of Windows).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
EnsurePrerequisites
EnsureBrowser  # the web pages are tested in a browser

build=build
options=()
if [[ "${1:-}" == "--sanitize" ]]; then
  build=build-sanitize
  options=(-DQUORIBBS_SANITIZE=ON -DQUORIBBS_BENCHMARKS=OFF)
else
  EnsureLeagueTools  # the league over crashmail and binkd is one of the tests
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
if [[ "$build" == build ]]; then
  bash scripts/windows.sh
fi
