# Sourced by the build scripts: makes sure a compiler, CMake, GoogleTest and
# Google Benchmark are there, installing them with apt-get where it may;
# EnsureLeagueTools does the same for the league over binkp's tools.

EnsurePrerequisites() {
  local need=()
  command -v g++ >/dev/null 2>&1 || need+=(g++)
  command -v make >/dev/null 2>&1 || need+=(make)
  command -v cmake >/dev/null 2>&1 || need+=(cmake)
  [[ -f /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
  [[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
  ((${#need[@]} == 0)) && return 0

  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "quoribbs needs these packages to build: ${need[*]}" >&2
      echo "Install them, for example with: sudo apt-get install ${need[*]}" >&2
      exit 1
    fi
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "quoribbs needs these packages to build: ${need[*]} (no apt-get here to install them)" >&2
    exit 1
  fi
  echo "Installing ${need[*]} ..."
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
}

# The FidoNet tools the league over binkp (tests/fidonet, scripts/demo.sh)
# plays with, and the bulletin renderer: crashmail, binkd, faketime and
# ansilove, installed with apt-get where it may.
EnsureLeagueTools() {
  local need=() tool
  for tool in crashmail binkd faketime ansilove; do
    command -v "$tool" >/dev/null 2>&1 || need+=("$tool")
  done
  ((${#need[@]} == 0)) && return 0

  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "the league over binkp needs these packages: ${need[*]}" >&2
      echo "Install them, for example with: sudo apt-get install ${need[*]}" >&2
      exit 1
    fi
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "the league over binkp needs these packages: ${need[*]} (no apt-get here to install them)" >&2
    exit 1
  fi
  echo "Installing ${need[*]} ..."
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
}

# Run rather than sourced: bash scripts/prerequisites.sh [--league-tools]
# installs what the build needs and, with the option, the league's tools.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  case "${1:-}" in
    "") EnsurePrerequisites ;;
    --league-tools) EnsurePrerequisites && EnsureLeagueTools ;;
    *) echo "usage: bash scripts/prerequisites.sh [--league-tools]" >&2 && exit 2 ;;
  esac
fi
