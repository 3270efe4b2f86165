#!/usr/bin/env bash
# Builds quoribbs and runs every test, the leagues over the real binkd and
# crashmail among them, then builds the Windows program and runs its tests
# and a league under Wine (scripts/windows.sh), then makes the two packages
# (scripts/package.sh) and tries each as a sysop would install it (the
# Debian package only as root: it is installed on this machine and removed
# again; tests/packaging). With --sanitize, builds and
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
  bash scripts/package.sh
  # The Debian package's test waits mostly in the program's pauses.
  bash tests/packaging/deb_test.sh dist/quoribbs_*_amd64.deb &
  deb_test=$!
  zip_status=0
  bash tests/packaging/zip_test.sh dist/quoribbs-*-windows-x64.zip || zip_status=$?
  wait "$deb_test"
  ((zip_status == 0))
fi
