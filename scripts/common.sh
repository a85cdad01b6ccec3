# Shared by run.sh and test.sh: installs what is missing, then configures
# and builds one build folder.
set -euo pipefail

ZARN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZARN_PACKAGES=(g++ cmake ninja-build libgmp-dev libmpfr-dev libgsl-dev bison flex libgtest-dev libbenchmark-dev)

install_missing_packages() {
  local missing=()
  for pkg in "${ZARN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  # ccache only speeds up rebuilds; install it when the others are installed anyway.
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Packages are missing and this is not root: install them first." >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" ccache >/dev/null
  fi
}

# build_folder NAME [cmake options...]
build_folder() {
  local dir="$ZARN_ROOT/$1"
  shift
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$ZARN_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
