#!/usr/bin/env bash
# Builds the browser build's libraries with Emscripten from Debian's source packages, unpacked
# by `scripts/web setup` into SRC, and installs headers and static libraries into PREFIX.
# Usage: web/deps.sh SRC PREFIX JOBS [LIB...]
# Every flag that changes what lands in PREFIX lives in this file: its hash is part of the cache
# key, so a change here builds the libraries again.
set -euo pipefail

src=$1
prefix=$2
jobs=${3:-2}
mkdir -p "$prefix/include" "$prefix/lib"
work=$prefix/.work
rm -rf "$work"
mkdir -p "$work"

# Size and speed both matter on a phone: the whole program is optimised again at link time.
cflags=(-O3 -flto)

say() { echo "web deps: $*"; }

# The source tree of a source package (apt-get source unpacks it as NAME-VERSION).
tree() {
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1)
  [ -n "$d" ] || { echo "web deps: no source of $1 in $src" >&2; exit 1; }
  echo "$d"
}

# Compiles C or C++ files into one static library: archive NAME FLAGS... -- FILES...
# (a small Ninja file per library, so the files compile JOBS at a time)
archive() {
  local name=$1
  shift
  local flags=()
  while [ "$1" != "--" ]; do
    flags+=("$1")
    shift
  done
  shift
  local out=$work/$name
  mkdir -p "$out"
  {
    echo "flags = ${flags[*]} ${cflags[*]}"
    echo 'rule cc'
    echo '  command = emcc $flags -c $in -o $out'
    echo 'rule cxx'
    echo '  command = em++ $flags -c $in -o $out'
    echo 'rule ar'
    echo '  command = rm -f $out && emar rcs $out $in'
    local objects=() i=0 f
    for f in "$@"; do
      case "$f" in *.cpp) echo "build $out/$i.o: cxx $f" ;; *) echo "build $out/$i.o: cc $f" ;; esac
      objects+=("$out/$i.o")
      i=$((i + 1))
    done
    echo "build $prefix/lib/lib$name.a: ar ${objects[*]}"
  } >"$out/build.ninja"
  ninja -C "$out" -j "$jobs" >"$out.log" 2>&1 || { tail -30 "$out.log"; exit 1; }
}

zlib() {
  local d
  d=$(tree zlib)
  say "zlib ($(basename "$d"))"
  # zlib's CMake file insists on a shared library; its sources need nothing but a compiler.
  archive z -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,inflate,infback,inftrees,inffast,trees,uncompr,zutil}.c
  cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
}

brotli() {
  local d
  d=$(tree brotli)
  say "brotli decoder ($(basename "$d"))"
  # FreeType reads the game's .woff2 font through it; the encoder is not needed.
  archive brotlidec -I"$d/c/include" -- "$d"/c/common/*.c "$d"/c/dec/*.c
  mkdir -p "$prefix/include/brotli"
  cp "$d"/c/include/brotli/*.h "$prefix/include/brotli/"
}

box2d() {
  local d
  d=$(tree box2d)
  say "Box2D ($(basename "$d"))"
  archive box2d -I"$d/include" -I"$d/src" -- $(find "$d/src" -name '*.cpp' | sort)
  cp -r "$d/include/box2d" "$prefix/include/"
}

sqlite() {
  local d
  d=$(tree sqlite3)
  say "SQLite ($(basename "$d"))"
  # The amalgamation is generated on the host (tclsh and the host compiler), then cross-compiled.
  local b=$work/sqlite-host
  mkdir -p "$b"
  (cd "$b" && "$d/configure" --disable-tcl --enable-amalgamation >/dev/null && make -s sqlite3.c >/dev/null)
  # One thread, no extensions to load: the game opens one connection on its main thread.
  archive sqlite3 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0 -- "$b/sqlite3.c"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
}

cmake_build() {
  # cmake_build NAME SOURCE_DIR ARGS...: configures with Emscripten's toolchain, builds, installs.
  local name=$1 dir=$2
  shift 2
  local b=$work/$name
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="${cflags[*]}" -DCMAKE_CXX_FLAGS="${cflags[*]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
}

sdl2() {
  local d
  d=$(tree libsdl2)
  say "SDL2 ($(basename "$d"))"
  # No threads in the page: the game runs on the browser's main thread, sound from its callback.
  cmake_build sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

freetype() {
  local d
  d=$(tree freetype)
  say "FreeType ($(basename "$d"))"
  cmake_build freetype "$d" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DFT_REQUIRE_BROTLI=ON \
    -DBROTLIDEC_INCLUDE_DIRS="$prefix/include" -DBROTLIDEC_LIBRARIES="$prefix/lib/libbrotlidec.a"
}

sdl2_ttf() {
  local d
  d=$(tree libsdl2-ttf)
  say "SDL2_ttf ($(basename "$d"))"
  archive SDL2_ttf -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -- "$d/SDL_ttf.c"
  cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"
}

sdl2_mixer() {
  local d
  d=$(tree libsdl2-mixer)
  say "SDL2_mixer ($(basename "$d"))"
  # Every codec off: the game plays only the sound it synthesises.
  archive SDL2_mixer -I"$prefix/include/SDL2" -I"$d/include" -I"$d/src" -I"$d/src/codecs" -- \
    "$d"/src/*.c "$d"/src/codecs/load_aiff.c "$d"/src/codecs/load_voc.c "$d"/src/codecs/music_wav.c
  cp "$d/include/SDL_mixer.h" "$prefix/include/SDL2/"
}

headers() {
  say "header-only libraries (from the installed Debian packages)"
  for h in fmt spdlog nlohmann CLI stb fast_float; do
    rm -rf "${prefix:?}/include/$h"
    cp -r "/usr/include/$h" "$prefix/include/"
  done
}

# Optional names after JOBS build only those (while working on one recipe).
shift $(($# < 3 ? $# : 3))
libs=("$@")
[ ${#libs[@]} -gt 0 ] || libs=(zlib brotli box2d sqlite sdl2 freetype sdl2_ttf sdl2_mixer headers)
for lib in "${libs[@]}"; do
  "$lib"
done
# the work folder stays for a look at the logs until the next run
say "done"
