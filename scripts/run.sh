#!/usr/bin/env bash
# Builds quoribbs and runs it with the command word given (none: the usage
# screen). The program works in the directory it is started from by path, so
# for a real node install it, or a link to it, into the game's directory.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
EnsurePrerequisites

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quoribbs -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
status=0
build/quoribbs "$@" || status=$?
exit "$status"
