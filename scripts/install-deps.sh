#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need.
# Idempotent: checks first, runs apt-get update only when something is missing.
#   scripts/install-deps.sh          build, run and test packages
#   scripts/install-deps.sh --bench  also the peers the benchmarks compare against
#   scripts/install-deps.sh --shots  also what scripts/screenshot.sh drives the window with
#   scripts/install-deps.sh --reliability  also what tools/badinput.sh and tools/writefault.sh use
#   scripts/install-deps.sh --fuzz   also the compiler and runtime that tools/fuzz.sh builds with
#   scripts/install-deps.sh --lint   also clang-tidy, which scripts/lint.sh runs
set -euo pipefail

build_pkgs=(
  cmake ninja-build g++ make pkg-config ccache clang-format
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libvips-dev libmagick++-dev libexiv2-dev libraw-dev libsimpleini-dev
  libtiff-dev libqpdf-dev zlib1g-dev libgif-dev
)
run_pkgs=(fonts-liberation xvfb xauth)
test_pkgs=(
  imagemagick libvips-tools libimage-exiftool-perl poppler-utils
  libtiff-tools gifsicle qpdf pngcheck python3
  appstream desktop-file-utils parallel help2man dpkg-dev
  dbus at-spi2-core python3-pyatspi
)
bench_pkgs=(graphicsmagick hyperfine time)
shot_pkgs=(xdotool)
reliability_pkgs=(zzuf procps)
fuzz_pkgs=(clang-14 libclang-rt-14-dev)
lint_pkgs=(clang-tidy)

wanted=("${build_pkgs[@]}" "${run_pkgs[@]}" "${test_pkgs[@]}")
[[ "${1:-}" == "--bench" ]] && wanted+=("${bench_pkgs[@]}")
[[ "${1:-}" == "--shots" ]] && wanted+=("${shot_pkgs[@]}")
[[ "${1:-}" == "--reliability" ]] && wanted+=("${reliability_pkgs[@]}")
[[ "${1:-}" == "--fuzz" ]] && wanted+=("${fuzz_pkgs[@]}")
[[ "${1:-}" == "--lint" ]] && wanted+=("${lint_pkgs[@]}")

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
