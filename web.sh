#!/usr/bin/env bash
# The game in a web page. Installs what is missing (scripts/deps.sh web:
# Debian's emscripten, Chromium for the test), builds the libraries for the
# web once into a cache folder outside the clone (scripts/web/libs.sh,
# ~/.cache/chores-web), the asset pack with the native release build
# (build/release, as ./play.sh makes it) and the game into build/web; then
# serves build/web on 127.0.0.1 and prints the address to open.
#
#   ./web.sh                 build, then serve on port 8000 (or any free one)
#   ./web.sh --port N        serve on port N
#   ./web.sh --build-only    build and stop (CI)
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
say() { echo "web.sh: $*"; }
build_only=0
port=8000
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
cd "$repo"
jobs=$(nproc)

say "checking the Debian packages the web build needs (scripts/deps.sh web)"
scripts/deps.sh web
say "building the asset pack with the native release build (build/release)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target assets
say "the libraries for the web (built once, then reused)"
libs=$(scripts/web/libs.sh)

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
say "configuring the browser build in build/web"
# Warnings stay warnings here, as in the release build; CI reads the log.
PKG_CONFIG_LIBDIR="$libs/lib/pkgconfig" cmake -S . -B build/web -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$libs" -DCMAKE_PREFIX_PATH="$libs" \
  -DCHORES_WEB_PACK="$repo/build/release/assets" -DCHORES_BENCH=OFF >/dev/null
say "building the game for the browser (build/web)"
PKG_CONFIG_LIBDIR="$libs/lib/pkgconfig" cmake --build build/web -j "$jobs" --target chores_web
say "built: build/web/index.html"
[ "$build_only" -eq 1 ] && exit 0
say "serving build/web; open the address below in a browser (Ctrl-C stops)"
exec python3 scripts/web/serve.py build/web "$port"
