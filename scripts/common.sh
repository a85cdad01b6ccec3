# Shared by run.sh, test.sh and the scripts: installs what is missing, then
# configures and builds one build folder.
set -euo pipefail

ZARN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# libflint-dev: the elliptic-curve method and the quadratic sieve of integer
# factorisation beyond the engine's own sieve (loaded by the engine when
# first needed), and the peer of the polynomial benchmarks. lld: the linker.
ZARN_PACKAGES=(g++ cmake ninja-build libgmp-dev libmpfr-dev libgsl-dev bison flex libgtest-dev libbenchmark-dev ccache zlib1g-dev
  libflint-dev lld)
# The readers the export tests hand their documents to, installed without
# the packages they recommend: latex with PSTricks (with its
# recommendations TeX Live would bring some 140 more packages, fonts,
# documentation and viewers, instead of 20), xmllint (libxml2-utils),
# rsvg-convert (librsvg2-bin) and gnuplot without its X11 viewer
# (gnuplot-nox), which draws the plot scripts; ghostscript turns the
# PostScript of a LaTeX picture (latex, then dvips) into a PNG, as the
# README shows (no test needs it). The geometry tests check
# results against three outside programs: SymPy's geometry (python3-sympy),
# qconvex's convex hulls (qhull-bin) and scikit-image's marching cubes
# (python3-skimage).
ZARN_PACKAGES_WITHOUT_RECOMMENDS=(texlive-latex-base texlive-pstricks libxml2-utils librsvg2-bin gnuplot-nox
  ghostscript python3-sympy qhull-bin python3-skimage)

# The options of the two test configurations, and what their tests need.
# Both keep line tables (-g1: file and line in every backtrace and sanitizer
# report) without the full debug information, which costs a third of the
# engine's compilation.
ZARN_NORMAL_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DZARN_WERROR=ON)
ZARN_SANITIZE_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZARN_SANITIZE=ON -DZARN_BENCH=OFF -DZARN_WERROR=ON)
# Allocation and release stacks are kept 8 frames deep (the default is
# 30): every error is still found and its own stack is whole, and the
# engine's many small allocations cost a quarter less time.
sanitizer_environment() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=8
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# ZARN_JOBS caps the parallel jobs of the build and of ctest (default: every core).
jobs_count() { echo "${ZARN_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

package_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

install_missing_packages() {
  local missing=() missing_bare=()
  for pkg in "${ZARN_PACKAGES[@]}" "$@"; do
    package_installed "$pkg" || missing+=("$pkg")
  done
  for pkg in "${ZARN_PACKAGES_WITHOUT_RECOMMENDS[@]}"; do
    package_installed "$pkg" || missing_bare+=("$pkg")
  done
  if [ $((${#missing[@]} + ${#missing_bare[@]})) -gt 0 ]; then
    echo "Installing: ${missing[*]} ${missing_bare[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Packages are missing and this is not root: install them first." >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
      apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
    if [ ${#missing_bare[@]} -gt 0 ]; then
      apt-get install -y -qq --no-install-recommends "${missing_bare[@]}" >/dev/null
    fi
  fi
}

# build_folder NAME [cmake options...]
# The compiler cache records every compilation of this build in the build
# folder's ccache-stats.log (scripts/ccache-hit-rate reads it).
build_folder() {
  local dir="$ZARN_ROOT/$1"
  shift
  cmake -S "$ZARN_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  rm -f "$dir/ccache-stats.log"
  cmake --build "$dir" -j "$(jobs_count)"
}
