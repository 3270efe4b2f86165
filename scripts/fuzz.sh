#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang++ in build-fuzz and runs
# each for SECONDS (default 20), all at once, every one on a copy of its seed
# corpus so that the corpus in the repository is never changed. Exits non-zero
# when any target finds a crash, a hang, a sanitizer report or runaway memory;
# the input that did it is left in build-fuzz/artifacts/.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
source scripts/prerequisites.sh
EnsurePrerequisites
if ! command -v clang++ >/dev/null 2>&1 && [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing clang and its fuzzer runtime ..."
  apt-get update -qq
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-dev
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "the fuzz targets need clang++ with libFuzzer, for example: sudo apt-get install clang libclang-rt-dev" >&2
  exit 1
fi

build=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORIBBS_FUZZ=ON -DQUORIBBS_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target quoribbs_fuzzers

work=$(mktemp -d "${TMPDIR:-/tmp}/quoribbs-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"

names=()
pids=()
for source in fuzz/*_fuzz.cc; do
  name=$(basename "$source" _fuzz.cc)
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name/"
  # -timeout: one input taking this long is a hang; -rss_limit_mb: a run
  # growing past this much memory is a fault, as is any single allocation
  # beyond it. The targets that need a program directory make theirs under
  # TMPDIR; a target that crashes cannot remove it, so it goes with $work.
  TMPDIR="$work" "$build/${name}_fuzz" -max_len=65536 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$work/$name" >"$work/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    echo "fuzz $name: ${runs:-?} runs, nothing found"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED; the end of its log:"
    tail -n 60 "$work/$name.log"
  fi
done
if ((${#failed[@]} > 0)); then
  echo "fuzz targets that found a fault: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
