# shellcheck shell=bash disable=SC2034
# Sourced by the tools/ scripts: makes sure the Debian packages a task needs are installed, and
# builds a CMake preset (CMakePresets.json).
# Usage: ensure_packages PKG...   (installs the missing ones when root, else names them and fails)
#        build_preset NAME [CMAKE ARGUMENT...]
# (SC2034: the lists are used by the scripts that source this file.)

# The program alone, and its Wayland platform (tools/run).
program_packages=(g++ cmake make qt6-base-dev qt6-svg-dev qt6-wayland)
# The tests (tools/test), on top of the program's.
test_packages=(pkg-config libgtest-dev libgmock-dev libxcb1-dev fonts-dejavu-core xvfb xauth xdotool
  x11-apps x11-utils locales locales-all imagemagick desktop-file-utils appstream groff-base shellcheck
  weston e2fsprogs)
# Only the screenshot needs these (tools/screenshot), on top of the program's.
screenshot_packages=(fonts-dejavu-core)
# Only the benchmarks need these (tools/bench), on top of the program's.
bench_packages=(libbenchmark-dev libfast-float-dev libqcustomplot-dev python3-numpy python3-pandas
  fonts-dejavu-core)
# Only the fuzzing needs these (tools/fuzz): clang and its libFuzzer and sanitizer run-times.
fuzz_packages=(clang libclang-rt-14-dev)
# Only the package needs these (tools/package), on top of the tests', which its build runs.
package_packages=(dpkg-dev debhelper file git lintian)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! { apt-get update -q >/dev/null &&
      apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null; }; then
      echo "apt-get install failed for: ${missing[*]}" >&2
      exit 1
    fi
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures the preset $1, with the extra CMake arguments that follow, and builds it. The
# standard CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs; all processors by default.
build_preset() {
  local preset=$1
  shift
  (cd "$root" && cmake --preset "$preset" "$@" >/dev/null &&
    cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}") || exit 1
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
