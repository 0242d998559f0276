#!/usr/bin/env bash
# Builds the libraries the web page links, as static WebAssembly libraries, once per machine.
#
#   tools/web/build-deps.sh       prints the folder they are installed in (its last line)
#
# Debian ships Emscripten but not the SDL2 ports it would download, so the libraries the game links
# are built here from Debian's own source packages. They live outside the source tree, in
# ${TAVRIN_WEB_CACHE:-~/.cache/tavrin-web} (XDG_CACHE_HOME is honoured), so that every clone and
# worktree of the machine, and every CI run on a fresh clone, reuses one build. The folder is named by
# a hash of this script and of the compiler's version: a change to either builds afresh beside the
# old one. A lock keeps two builds from filling the same folder at once.
set -euo pipefail
# What the build says goes to stderr; stdout carries the folder alone.
exec 3>&1 1>&2
cd "$(dirname "$0")/../.."
root=$PWD

jobs=${TAVRIN_WEB_JOBS:-$(nproc)}
cache=${TAVRIN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrin-web}
sources=$cache/src

# Emscripten and what unpacks and prepares the sources (dpkg-source; tclsh generates SQLite's
# single-file source). The desktop packages come along: nlohmann-json and CLI11 are headers shared
# by both builds.
tools/install-deps.sh emscripten dpkg-dev tcl python3

log() { echo "web-deps: $*" >&2; }

# sed reads the whole version text: with head, emcc could still be writing when head left, and it
# fails on the closed pipe (a BrokenPipeError that ends the build now and then).
recipe=$( (cat "$root/tools/web/build-deps.sh"; emcc --version | sed -n 1p) | sha256sum | cut -c1-12)
deps=$cache/libs-$recipe
prefix=$deps/prefix
mkdir -p "$deps"
exec 9>"$cache/.lock"
flock 9

# Emscripten's JavaScript tools use Debian's node modules (acorn); a node that is not Debian's own
# does not look for them there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# ---- Debian sources ---------------------------------------------------------------------------------
# The machine's apt has binary entries only. A sources list of our own, for the same archive and
# suite as the first Debian binary entry, is handed to apt with its own state folders, so the
# system's lists and caches stay as they are.
apt_dir=$cache/apt
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)

# Prints "URI SUITE COMPONENTS SIGNED-BY" of the first binary entry whose URI ends in /debian, read
# from deb822 .sources files or one-line .list files.
debian_archive() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris ~ /\/debian\/?( |$)/ && !done) {
          split(uris, u, " "); split(suites, s, " ");
          print u[1], s[1], components, signed; done = 1
        }
        types = uris = suites = components = signed = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
      END { flush() }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" {
      i = 2; opts = "";
      if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
      if ($i ~ /\/debian\/?$/) {
        signed = "";
        if (match(opts, /signed-by=[^] ]*/)) signed = substr(opts, RSTART + 10, RLENGTH - 10);
        comps = ""; for (j = i + 2; j <= NF; j++) comps = comps (comps ? " " : "") $j;
        print $i, $(i + 1), comps, signed; exit
      }
    }' "$file"
  done
}

fetch_sources() {
  local wanted=("$@") missing=() package
  for package in "${wanted[@]}"; do
    compgen -G "$sources/$package-[0-9]*/" >/dev/null || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local entry uri suite components signed
  entry=$(debian_archive | head -n 1)
  if [ -z "$entry" ]; then
    echo "web-deps: no Debian archive in /etc/apt/sources.list or /etc/apt/sources.list.d to take the sources from" >&2
    exit 1
  fi
  read -r uri suite components signed <<<"$entry"
  # Components came as one field of several words in deb822; only main is needed.
  components=main
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$sources"
  if [ -n "$signed" ]; then
    echo "deb-src [signed-by=$signed] $uri $suite $components" >"$apt_dir/sources.list"
  else
    echo "deb-src $uri $suite $components" >"$apt_dir/sources.list"
  fi
  log "source entry: $(cat "$apt_dir/sources.list")"
  apt-get "${apt_opts[@]}" update -qq
  log "fetching the sources of ${missing[*]}"
  (cd "$sources" && apt-get "${apt_opts[@]}" source -qq "${missing[@]}")
}

source_dir() { compgen -G "$sources/$1-[0-9]*/" | head -n 1 | sed 's:/$::'; }

# ---- Libraries ----------------------------------------------------------------------------------------
stamp() { echo "$deps/stamps/$1"; }
built() { [ -f "$(stamp "$1")" ]; }
mark_built() { mkdir -p "$deps/stamps"; date -u >"$(stamp "$1")"; }

# emcmake configure, build and install of a CMake source tree into the prefix, unless it is built.
#   cmake_library NAME TITLE SOURCE_DIR CMAKE_ARGS...
cmake_library() {
  local name=$1 title=$2 dir=$3
  shift 3
  built "$name" && return 0
  log "building $title"
  local out=$deps/build/$name
  rm -rf "$out"
  emcmake cmake -S "$dir" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/logs/$name.configure.log" 2>&1 ||
    { echo "web-deps: configuring $name failed, see $deps/logs/$name.configure.log" >&2; return 1; }
  cmake --build "$out" -j "$jobs" >"$deps/logs/$name.build.log" 2>&1 ||
    { echo "web-deps: building $name failed, see $deps/logs/$name.build.log" >&2; return 1; }
  cmake --install "$out" >>"$deps/logs/$name.build.log" 2>&1
  mark_built "$name"
}

build_sdl2() {
  built sdl2 && return 0
  log "building SDL2"
  # SDL's CMake runs some 160 checks, each an Emscripten compile and link of its own: ten minutes on
  # two cores before one file of SDL is built. SDL ships its answers for this platform
  # (include/SDL_config_emscripten.h, which its SDL_config.h takes under Emscripten), so its sources
  # are compiled with them directly: the shared core, and the browser's, dummy and generic backends
  # (a backend this configuration leaves out compiles to nothing).
  local dir out=$deps/build/sdl2 folder
  dir=$(source_dir libsdl2)
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib/cmake/SDL2" "$prefix/include/SDL2"
  local folders=(. atomic audio audio/disk audio/dummy audio/emscripten cpuinfo events file filesystem/emscripten
                 haptic haptic/dummy hidapi joystick joystick/emscripten joystick/virtual libm loadso/dlopen locale
                 locale/emscripten misc misc/emscripten power power/emscripten render render/opengles2
                 render/software sensor sensor/dummy stdlib thread thread/generic timer timer/unix video
                 video/emscripten video/yuv2rgb)
  local sources=()
  for folder in "${folders[@]}"; do sources+=("$dir/src/$folder"/*.c); done
  # One emcc a file, $jobs at a time; the object is named by its path in the tree.
  printf '%s\n' "${sources[@]}" | sed -e "s|^$dir/src/||" -e 's|^\./||' |
    (cd "$dir/src" && xargs -P "$jobs" -I{} sh -c 'o="$1/$(echo "$2" | tr / _).o"; emcc -Os -w -I../include -c "$2" -o "$o"' \
      _ "$out" {}) >"$deps/logs/sdl2.build.log" 2>&1 ||
    { echo "web-deps: building SDL2 failed, see $deps/logs/sdl2.build.log" >&2; return 1; }
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$out"/*.o
  cp "$dir"/include/*.h "$prefix/include/SDL2/"
  # What SDL2_image, SDL2_mixer and SDL2_ttf look for: SDL2::SDL2-static, of SDL's version.
  local version
  version=$(awk '/#define SDL_(MAJOR_VERSION|MINOR_VERSION|PATCHLEVEL)/ { v = v (v == "" ? "" : ".") $3 } END { print v }' \
    "$dir/include/SDL_version.h")
  cat >"$prefix/lib/cmake/SDL2/SDL2Config.cmake" <<CMAKE
# SDL2 built from its sources by tools/web/build-deps.sh, as a static library.
set(SDL2_VERSION $version)
if(NOT TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2-static STATIC IMPORTED)
  set_target_properties(SDL2::SDL2-static PROPERTIES IMPORTED_LOCATION "$prefix/lib/libSDL2.a"
                        INTERFACE_INCLUDE_DIRECTORIES "$prefix/include;$prefix/include/SDL2")
endif()
CMAKE
  cat >"$prefix/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION $version)
set(PACKAGE_VERSION_COMPATIBLE TRUE)
if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
  set(PACKAGE_VERSION_EXACT TRUE)
endif()
CMAKE
  mark_built sdl2
}

build_freetype() {
  built freetype && return 0
  # Debian's freetype source unpacks the library beside its demos; the library is the tree with
  # the CMakeLists.txt at its top.
  local dir
  dir=$(dirname "$(find "$(source_dir freetype)" -maxdepth 2 -name CMakeLists.txt -path '*freetype*' | head -n 1)")
  cmake_library freetype "FreeType" "$dir" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_library sdl2_ttf "SDL2_ttf" "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
}

build_sdl2_image() {
  # PNG and JPEG through the bundled stb_image, SVG through the bundled nanosvg, PNG saving through
  # the bundled miniz: nothing else to build.
  cmake_library sdl2_image "SDL2_image" "$(source_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON
}

build_sdl2_mixer() {
  # The clips are Ogg Vorbis: the bundled stb_vorbis decodes them, no libogg/libvorbis needed.
  cmake_library sdl2_mixer "SDL2_mixer" "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
}

build_sqlite() {
  built sqlite && return 0
  log "building SQLite"
  # Debian's source is SQLite's own tree; its single-file sqlite3.c is generated by the native
  # tools (lemon, mkkeywordhash, tclsh) and then compiled for the browser.
  local dir out=$deps/build/sqlite
  dir=$(source_dir sqlite3)
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include"
  (cd "$out" && "$dir/configure" --disable-tcl >"$deps/logs/sqlite.configure.log" 2>&1 &&
    make -j "$jobs" sqlite3.c >"$deps/logs/sqlite.build.log" 2>&1) ||
    { echo "web-deps: preparing sqlite3.c failed, see $deps/logs/sqlite.*.log" >&2; return 1; }
  # No threads in the page, and no dynamic extensions to load.
  (cd "$out" && emcc -Os -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o) >>"$deps/logs/sqlite.build.log" 2>&1
  cp "$out/sqlite3.h" "$prefix/include/"
  mark_built sqlite
}

build_pugixml() {
  cmake_library pugixml "pugixml" "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
}

# Builds the named libraries at once and waits for them all.
side_by_side() {
  local pids=() pid failed=0 name
  for name in "$@"; do
    "build_$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "web-deps: a library failed to build (see above)" >&2; exit 1; }
}

build_dependencies() {
  mkdir -p "$deps/logs"
  local needed=()
  built sdl2 && built sdl2_image && built sdl2_ttf && built sdl2_mixer || needed+=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)
  built freetype || needed+=(freetype)
  built sqlite || needed+=(sqlite3)
  built pugixml || needed+=(pugixml)
  [ ${#needed[@]} -eq 0 ] || fetch_sources "${needed[@]}"
  # SDL2, FreeType, SQLite and pugixml stand alone and build side by side; the SDL2 add-ons follow SDL2.
  side_by_side sdl2 freetype sqlite pugixml
  side_by_side sdl2_ttf sdl2_image sdl2_mixer
  # nlohmann-json and CLI11 are headers alone: Debian's own serve both builds.
  mkdir -p "$prefix/include"
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  ln -sfn /usr/include/CLI "$prefix/include/CLI"
  log "libraries ready in $prefix"
}

build_dependencies
echo "$prefix" >&3

