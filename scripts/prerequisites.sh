# Sourced by the build scripts: makes sure a compiler, CMake, GoogleTest,
# Google Benchmark and groff (the install test renders the manual page) are
# there, installing them with apt-get where it may.

EnsurePrerequisites() {
  local need=()
  command -v g++ >/dev/null 2>&1 || need+=(g++)
  command -v make >/dev/null 2>&1 || need+=(make)
  command -v cmake >/dev/null 2>&1 || need+=(cmake)
  [[ -f /usr/include/gtest/gtest.h ]] || need+=(libgtest-dev)
  [[ -f /usr/include/benchmark/benchmark.h ]] || need+=(libbenchmark-dev)
  command -v groff >/dev/null 2>&1 || need+=(groff-base)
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
