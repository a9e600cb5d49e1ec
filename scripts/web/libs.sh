#!/usr/bin/env bash
# Builds the C libraries the browser build links (zlib, libpng, FreeType,
# tinyxml2, SDL2, SDL2_ttf) for WebAssembly with Debian's emscripten, from
# Debian's own source packages, once: the result is kept in a cache folder
# outside the clone, named after everything that goes into it (the
# emscripten version, each source package's version and this script), so a
# fresh clone on the same machine reuses it and a changed recipe builds anew.
#
# Prints the folder of the built libraries (with include/ and lib/) as the
# only line on standard output; progress goes to standard error.
#
# The sources come through apt-get source with a deb-src list of our own,
# made from the machine's apt sources with their type changed, kept in the
# cache's work folder; the machine's apt configuration is never touched.
#
#   CHORES_WEB_CACHE   the cache folder (default ~/.cache/chores-web)
#   JOBS               parallel compile jobs (default: all cores)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
say() { echo "web libs: $*" >&2; }

cache_root=${CHORES_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/chores-web}
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Source package of each library, by the Debian development package whose
# version the native build uses: the web build gets the same version.
DEV_PACKAGES=(zlib1g-dev libpng-dev libfreetype-dev libtinyxml2-dev libsdl2-dev libsdl2-ttf-dev)

source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }

key_text() {
  emcc --version 2>/dev/null | head -1
  for p in "${DEV_PACKAGES[@]}"; do source_of "$p"; echo; done
  sha256sum "$here/libs.sh" | cut -d' ' -f1
}
key=$(key_text | sha256sum | cut -c1-16)
out="$cache_root/libs-$key"
reuse() {
  if [ -f "$out/built" ]; then
    say "reusing $out"
    echo "$out"
    exit 0
  fi
}
reuse
# One build at a time (CI and a developer on one machine): the second waits
# and then finds the first one's libraries.
mkdir -p "$cache_root"
exec 9>"$cache_root/lock"
flock 9
reuse

say "building into $out (once; later builds reuse it)"
work="$cache_root/work-$key"
rm -rf "$work" "$out"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" "$work/src"

# The deb-src list: the machine's own sources, type changed, in our folder.
: >"$work/apt/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >>"$work/apt/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >>"$work/apt/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=root"
          -o "Debug::NoLocking=true")
say "reading the source package lists"
# A source without deb-src (a third-party repository) only warns.
apt-get "${apt_opts[@]}" update -qq >&2 || say "some source lists could not be read; going on"

# Fetches and unpacks one source package into src/<name>: the version the
# machine's development package was built from, else the newest one the
# lists offer that can be fetched (an archive drops superseded versions).
fetch() {
  local dev=$1 name want v
  name=$(dpkg-query -W -f='${source:Package}' "$dev")
  want=$(dpkg-query -W -f='${source:Version}' "$dev")
  local tries=("$want")
  while read -r v; do [ "$v" != "$want" ] && tries+=("$v"); done < <(
    apt-cache "${apt_opts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV)
  for v in "${tries[@]}"; do
    rm -rf "$work/dl" && mkdir -p "$work/dl"
    if (cd "$work/dl" && apt-get "${apt_opts[@]}" source -qq "$name=$v" >/dev/null 2>&1); then
      local dir
      dir=$(find "$work/dl" -mindepth 1 -maxdepth 1 -type d | head -1)
      mv "$dir" "$work/src/$name"
      echo "$name $v" >>"$work/versions"
      say "source $name $v"
      return 0
    fi
  done
  say "cannot fetch the source of $name (tried ${tries[*]})"
  exit 1
}
for p in "${DEV_PACKAGES[@]}"; do fetch "$p"; done

# Installed straight into the cache folder: the libraries' pkg-config and
# CMake files name the folder they were installed in. It counts as built
# only once the stamp is written, last.
prefix="$out"
mkdir -p "$prefix"
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
export CFLAGS="-O2" CXXFLAGS="-O2"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

# cmake_lib NAME [CMAKE OPTIONS...]: configure, build and install one library.
cmake_lib() {
  local name=$1 began=$SECONDS
  shift
  say "building $name"
  cmake -S "$work/src/$name" -B "$work/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build/$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; exit 1; }
  say "built $name ($((SECONDS - began)) s)"
}

# zlib's CMake wants its win32 folder, which the Debian source leaves out:
# its own configure script builds the static library.
say "building zlib"
began=$SECONDS
(
  cd "$work/src/zlib"
  CHOST=wasm32 emconfigure ./configure --static --prefix="$prefix" >"$work/build-zlib.log" 2>&1
  emmake make -j "$jobs" libz.a >>"$work/build-zlib.log" 2>&1
  emmake make install >>"$work/build-zlib.log" 2>&1
) || { tail -30 "$work/build-zlib.log" >&2; exit 1; }
say "built zlib ($((SECONDS - began)) s)"
zlib=(-DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

cmake_lib libpng1.6 "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=OFF
cmake_lib freetype "${zlib[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
# Only the window, its events and the renderer: no SDL audio (the browser's
# Web Audio plays the game's sound directly), no threads (they would need
# cross-origin isolation headers), no joysticks or other devices.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON

# SDL2_ttf's CMake installs no pkg-config file; the game's build asks for
# one. FreeType is a plain requirement: everything is linked statically.
if [ ! -f "$prefix/lib/pkgconfig/SDL2_ttf.pc" ]; then
  ttf_version=$(sed -n 's/^libsdl2-ttf \([0-9.]*\).*/\1/p' "$work/versions")
  cat >"$prefix/lib/pkgconfig/SDL2_ttf.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL2_ttf
Description: TrueType fonts for SDL2
Version: $ttf_version
Requires: sdl2 freetype2
Libs: -L\${libdir} -lSDL2_ttf
Cflags: -I\${includedir}/SDL2
PC
fi
cp "$work/versions" "$out/versions"
touch "$out/built"
# The work folder, and any left by a build that was stopped.
rm -rf "$work" "$cache_root"/work-*
say "built: $(paste -sd' ' "$out/versions")"
echo "$out"
