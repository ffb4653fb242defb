# Sourced by the tools/ scripts: makes sure the Debian packages the build needs are installed.
# Usage: ensure_packages PKG...   (installs the missing ones when root, else names them and fails)

base_packages=(g++ cmake make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgtest-dev
  libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool x11-apps locales locales-all
  libxcb1-dev imagemagick desktop-file-utils appstream groff-base)
# Only the benchmarks need these (tools/bench).
bench_packages=(libfast-float-dev libqcustomplot-dev python3-numpy python3-pandas)
# Only the fuzzing needs these (tools/fuzz): clang and its libFuzzer and sanitizer run-times.
fuzz_packages=(clang libclang-rt-14-dev)
# Only the package needs these (tools/package).
package_packages=(dpkg-dev file lintian)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null \
      || { echo "apt-get install failed for: ${missing[*]}" >&2; exit 1; }
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures and builds into $1 with the extra CMake arguments that follow.
build_tree() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null || exit 1
  cmake --build "$dir" -j "$(nproc)" || exit 1
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
