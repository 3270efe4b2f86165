#!/usr/bin/env bash
# Makes the two packages a sysop installs into dist/: the Debian package
# quoribbs_<version>_amd64.deb (checked with lintian) and the Windows zip
# quoribbs-<version>-windows-x64.zip. Each comes from a Release build of the
# program alone, in build-package and build-windows-package. Installs what
# is missing (see scripts/prerequisites.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/prerequisites.sh
EnsurePrerequisites
EnsurePackagingTools

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p dist
rm -f dist/quoribbs_*_amd64.deb dist/quoribbs-*-windows-x64.zip

# Package BUILD_DIR GENERATOR CMAKE_OPTION...: configures and builds the
# program in BUILD_DIR and moves what cpack makes of it into dist/.
Package() {
  local build=$1 generator=$2
  shift 2
  # -O2, as Debian builds its packages (GCC 12 at -O3 also warns falsely
  # about std::string's copies).
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUORIBBS_TESTS=OFF \
    "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  rm -rf "$build/dist"
  (cd "$build" && cpack -G "$generator" -B "$PWD/dist" >/dev/null)
  mv "$build"/dist/quoribbs[_-]*.* dist/
}

# Debian's own build flags, with every hardening, as lintian expects.
DebianFlags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
CXXFLAGS="$(DebianFlags CPPFLAGS) $(DebianFlags CXXFLAGS)" LDFLAGS=$(DebianFlags LDFLAGS) Package build-package DEB
Package build-windows-package ZIP -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

deb=$(echo dist/quoribbs_*_amd64.deb)
lintian --fail-on error "$deb"
ls -l dist/quoribbs*
