#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
# As root it runs apt-get itself; otherwise it prints the one line to run.
# `scripts/deps.sh web` adds what the browser build needs (./web.sh).
set -euo pipefail

PACKAGES=(
  # toolchain and build; clang builds the runner a second time, for CI to
  # check that both compilers' runners play a script alike
  build-essential cmake ninja-build pkg-config git clang
  # a compiler cache shared by every build folder and clone of the machine
  ccache
  # engine
  libtinyxml2-dev zlib1g-dev libpng-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets (scripts/ci/fuzz.sh): clang and its libFuzzer
  clang libclang-rt-14-dev
  # window, text, sound, decoding, the placeholder art and voices
  libsdl2-dev libsdl2-ttf-dev libcairo2-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  espeak-ng fonts-dejavu-core fonts-comic-neue
  # the Java stand-in for the phone host
  openjdk-17-jdk-headless
  # a display for the player in CI
  xvfb xauth
)
if [ "${1:-}" = web ]; then
  PACKAGES+=(
    # the browser build: the compiler, apt-get source's unpacking of the
    # libraries' Debian sources, the page's server and its headless test
    emscripten binaryen dpkg-dev python3 chromium
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
