# Sourced by the build scripts: EnsurePrerequisites makes sure a compiler,
# CMake, GoogleTest, Google Benchmark and groff (the install test renders the
# manual page) are there; EnsureLeagueTools does the same for the tools the
# league over binkp plays with, EnsureWindowsTools for the Windows build
# (MinGW-w64, GoogleTest's sources, Wine and faketime), EnsurePackagingTools
# for scripts/package.sh and the tests of its packages. All install what is
# missing with apt-get where they may, and otherwise name the packages and
# stop.

# InstallPackages "what they are for" package...
InstallPackages() {
  local purpose=$1
  shift
  (($# == 0)) && return 0
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "$purpose needs these packages: $*" >&2
      echo "Install them, for example with: sudo apt-get install $*" >&2
      exit 1
    fi
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "$purpose needs these packages: $* (no apt-get here to install them)" >&2
    exit 1
  fi
  echo "Installing $* ..."
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}

EnsurePrerequisites() {
  local need=()
  command -v g++ >/dev/null 2>&1 || need+=(g++)
  command -v make >/dev/null 2>&1 || need+=(make)
  command -v cmake >/dev/null 2>&1 || need+=(cmake)
  [[ -f /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
  [[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
  command -v groff >/dev/null 2>&1 || need+=(groff-base)
  InstallPackages "building quoribbs" "${need[@]}"
}

# crashmail (the tosser), binkd (the mailer), faketime (the league's dates,
# for quoribbs only) and ansilove (bulletins to pictures), for
# tests/fidonet and scripts/demo.sh.
EnsureLeagueTools() {
  local need
  read -ra need <<<"$(MissingCommands crashmail binkd faketime ansilove)"
  InstallPackages "the league over binkp" "${need[@]}"
}

# Chromium, headless, shows the web pages as a browser does, for their
# test and the demonstration's picture of one.
EnsureBrowser() {
  local need
  read -ra need <<<"$(MissingCommands chromium)"
  InstallPackages "the web pages' test" "${need[@]}"
}

# MinGW-w64 builds quoribbs.exe and its tests (GoogleTest from its sources);
# Wine runs them (under setarch), faketime gives the league under Wine its
# dates.
EnsureWindowsTools() {
  local need=()
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64)
  [[ -f /usr/src/googletest/CMakeLists.txt ]] || need+=(googletest)
  # Debian's bookworm keeps wine64 in /usr/lib/wine, off the PATH.
  command -v wine64 >/dev/null 2>&1 || [[ -x /usr/lib/wine/wine64 ]] || need+=(wine wine64)
  command -v faketime >/dev/null 2>&1 || need+=(faketime)
  command -v setarch >/dev/null 2>&1 || need+=(util-linux)
  InstallPackages "the Windows build" "${need[@]}"
}

# dpkg-shlibdeps finds the Debian package's dependencies, lintian checks
# it, man-db's man finds its manual page once installed; MinGW-w64 builds
# the program of the Windows zip.
EnsurePackagingTools() {
  local need=()
  command -v dpkg-shlibdeps >/dev/null 2>&1 || need+=(dpkg-dev)
  command -v lintian >/dev/null 2>&1 || need+=(lintian)
  command -v man >/dev/null 2>&1 || need+=(man-db)
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64)
  InstallPackages "making the packages" "${need[@]}"
}

# The commands given that are not on the PATH, on one line.
MissingCommands() {
  local tool missing=()
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  echo "${missing[*]}"
}

# Run rather than sourced: bash scripts/prerequisites.sh [--league-tools |
# --browser | --windows-tools] installs what the build needs and, with an
# option, the league's tools, the browser or those of the Windows build.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  case "${1:-}" in
    "") EnsurePrerequisites ;;
    --league-tools) EnsurePrerequisites && EnsureLeagueTools ;;
    --browser) EnsurePrerequisites && EnsureBrowser ;;
    --windows-tools) EnsurePrerequisites && EnsureWindowsTools ;;
    *) echo "usage: bash scripts/prerequisites.sh [--league-tools | --browser | --windows-tools]" >&2 && exit 2 ;;
  esac
fi
