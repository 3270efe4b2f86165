#!/usr/bin/env bash
# Builds the Windows quoribbs.exe and its tests with MinGW-w64, runs the
# tests under Wine, lets quoribbs.exe play a league under Wine against the
# native program (tests/windows/league_under_wine.sh) and installs it with
# cmake --install. Installs MinGW-w64, Wine and faketime when they are
# missing (see scripts/prerequisites.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
EnsurePrerequisites
EnsureWindowsTools
started=$(date +%s%3N)

jobs=$(nproc 2>/dev/null || echo 2)
build=build-windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
# The league compares with the native program.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quoribbs -j "$jobs" >/dev/null

# A Wine prefix of the build's own, made once, and a hard-linked copy of it
# for each Wine that runs beside another: the processes of one prefix share
# one Wine server, which would make them take turns.
export WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
# Without address randomisation, as Wine's own preloader would start it:
# Debian's Wine has none, and now and then a start fails to map the shared
# user data ("exit 1" with nothing said).
run_wine=(setarch "$(uname -m)" -R "$wine")
prefix=$PWD/$build/wine-prefix
WINEPREFIX=$prefix "${run_wine[@]}" "$build/quoribbs.exe" >/dev/null 2>&1 || true  # makes the prefix
WINEPREFIX=$prefix "${wine%64}server" -w
# The registry files are each copy's own: the Wine server rewrites a file
# with more than one link in place, and the copies would write each other's.
Prefix() {
  [[ -d "$prefix-$1" ]] || cp -al "$prefix" "$prefix-$1"
  cp --remove-destination "$prefix"/*.reg "$prefix-$1/"
  echo "$prefix-$1"
}

# The league spends most of its time in the program's pauses: it plays while
# the tests run.
WINEPREFIX=$(Prefix league) bash tests/windows/league_under_wine.sh build/quoribbs "$build/quoribbs.exe" \
  >"$build/league.txt" 2>&1 &
league=$!

# The suite in shards side by side: Wine is slow to make files, and a few
# tests make thousands.
shards=$((jobs < 8 ? jobs : 8))
pids=()
for ((shard = 0; shard < shards; shard++)); do
  WINEPREFIX=$(Prefix "$shard") GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
    "${run_wine[@]}" "$build/quoribbs_tests.exe" >"$build/tests-shard-$shard.txt" 2>&1 &
  pids+=($!)
done
failed=0
for ((shard = 0; shard < shards; shard++)); do
  wait "${pids[$shard]}" || { failed=1 && cat "$build/tests-shard-$shard.txt" >&2; }
done
((failed == 0)) || { echo "tests under Wine: FAILED" >&2 && exit 1; }
# Each skipped test with the reason it gives.
cat "$build"/tests-shard-*.txt | tr -d '\r' | awk '
  /^\[  PASSED  \] [0-9]+ test/ { passed += $4 }
  /^\[ RUN      \]/ { test = $4 }
  skipped { reasons[test] = $0; skipped = 0 }
  /: Skipped$/ { skipped = 1 }
  END {
    printf "tests under Wine: %d passed, %d skipped:\n", passed, length(reasons)
    for (test in reasons) printf "  %s: %s\n", test, reasons[test]
  }'

league_status=0
wait "$league" || league_status=$?
cat "$build/league.txt"
((league_status == 0)) || exit 1
for server in league $(seq 0 $((shards - 1))); do WINEPREFIX=$prefix-$server "${wine%64}server" -w; done

# What a sysop installs: the one quoribbs.exe, with no DLL beside it.
installed=$build/install-test
rm -rf "$installed"
cmake --install "$build" --prefix "$installed" --strip >/dev/null
[[ "$(cd "$installed" && find . -type f)" == "./bin/quoribbs.exe" ]] || {
  echo "cmake --install put other files than bin/quoribbs.exe in place: $(cd "$installed" && find . -type f)" >&2
  exit 1
}
if x86_64-w64-mingw32-objdump -p "$installed/bin/quoribbs.exe" | grep 'DLL Name' | grep -viE 'kernel32|msvcrt|user32' >&2; then
  echo "quoribbs.exe needs DLLs that Windows does not have" >&2
  exit 1
fi

elapsed=$(($(date +%s%3N) - started))
printf 'Windows build, tests under Wine and league: wall time %d.%03d s\n' $((elapsed / 1000)) $((elapsed % 1000))
