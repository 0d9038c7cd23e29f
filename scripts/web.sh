#!/usr/bin/env bash
# The browser build: installs what is missing, builds build/web/ (index.html, .js,
# .wasm, .data, manifest, service worker).
#   scripts/web.sh          build
#   scripts/web.sh serve    build, then serve build/web on http://localhost:8080 (precompressed)
#
# Debian 12 has no usable emscripten, so the toolchain is the emscripten package
# of Debian's next release, fetched with apt-get through a private apt
# configuration and unpacked (not installed); it runs on bookworm's clang-19.
# The C libraries are built from Debian's own source packages. Everything is
# kept in the per-user cache folder, so a second build only builds the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache="${XDG_CACHE_HOME:-$HOME/.cache}/eggstorm/web"
mkdir -p "$cache"
log="$cache/log"
mkdir -p "$log"

say() { echo "web: $*"; }
fail() {
  echo "web: $*" >&2
  exit 1
}

# --- Debian packages of this release --------------------------------------------------------
host_packages=(clang-19 lld-19 llvm-19 node-acorn nodejs python3 cmake ninja-build
  pkg-config dpkg-dev tcl xz-utils nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  fonts-dejavu-core python3-fonttools gzip brotli librsvg2-bin)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=()
  [[ $(id -u) -eq 0 ]] || SUDO=(sudo)
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -q >/dev/null
  "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >"$log/apt.log"
fi

# --- a private apt for the toolchain's binary package and the libraries' sources -------------
private_apt() {  # name suite types
  local dir="$cache/apt-$1"
  if [[ ! -f "$dir/ready" ]]; then
    rm -rf "$dir"
    mkdir -p "$dir"/etc/{apt.conf.d,preferences.d,sources.list.d} "$dir"/lists/partial \
      "$dir"/cache/archives/partial
    echo "$3 [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $2 main" \
      >"$dir/etc/sources.list"
    cat >"$dir/apt.conf" <<EOF
Dir::Etc "$dir/etc";
Dir::Etc::sourcelist "$dir/etc/sources.list";
Dir::Etc::sourceparts "$dir/etc/sources.list.d";
Dir::State::Lists "$dir/lists";
Dir::Cache "$dir/cache";
APT::Sandbox::User "root";
EOF
    APT_CONFIG="$dir/apt.conf" apt-get update -q >"$log/apt-$1.log" 2>&1 || fail "apt-get update ($2) failed: $log/apt-$1.log"
    touch "$dir/ready"
  fi
  echo "$dir/apt.conf"
}

# --- emscripten ----------------------------------------------------------------------------
emver=3.1.69+dfsg-3
ems="$cache/emscripten-$emver"
if [[ ! -f "$ems/ready" ]]; then
  say "fetching emscripten $emver"
  conf=$(private_apt trixie trixie deb)
  rm -rf "$ems" && mkdir -p "$ems/deb"
  (cd "$ems/deb" && APT_CONFIG="$conf" apt-get download -q "emscripten=$emver" >"$log/emscripten.log" 2>&1) ||
    fail "cannot fetch emscripten: $log/emscripten.log"
  dpkg-deb -x "$ems"/deb/*.deb "$ems/root"
  rm -rf "$ems/deb"
  touch "$ems/ready"
fi
# --- binaryen ------------------------------------------------------------------------------
# Emscripten's optimiser passes need the binaryen of the same release (bookworm's is too old);
# its tools are built from Debian's source package, once.
binver=120-4
binaryen="$cache/binaryen-$binver"
if [[ ! -f "$binaryen/ready" ]]; then
  say "building binaryen $binver from its Debian source (a few minutes, once)"
  conf=$(private_apt trixie-src trixie deb-src)
  rm -rf "$binaryen" && mkdir -p "$binaryen/src"
  (cd "$binaryen/src" && APT_CONFIG="$conf" apt-get source -q "binaryen=$binver" >"$log/binaryen-src.log" 2>&1) ||
    fail "cannot fetch the source of binaryen: $log/binaryen-src.log"
  bsrc=$(find "$binaryen/src" -maxdepth 1 -type d -name "binaryen-[0-9]*" | head -1)
  cmake -S "$bsrc" -B "$binaryen/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENABLE_WERROR=OFF \
    -DBUILD_TESTS=OFF -DBUILD_STATIC_LIB=ON -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
    >"$log/binaryen.configure.log" 2>&1 || fail "configuring binaryen failed: $log/binaryen.configure.log"
  cmake --build "$binaryen/build" --parallel "$(nproc)" \
    --target wasm-opt wasm-metadce wasm-emscripten-finalize wasm-ctor-eval >"$log/binaryen.build.log" 2>&1 ||
    fail "building binaryen failed: $log/binaryen.build.log"
  mkdir -p "$binaryen/bin"
  for t in wasm-opt wasm-metadce wasm-emscripten-finalize wasm-ctor-eval; do
    cp "$binaryen/build/bin/$t" "$binaryen/bin/$t"
  done
  rm -rf "$binaryen/src" "$binaryen/build"
  touch "$binaryen/ready"
fi

EMSCRIPTEN_ROOT="$ems/root/usr/share/emscripten"
mkdir -p "$EMSCRIPTEN_ROOT/node_modules"
ln -sfn /usr/share/nodejs/acorn "$EMSCRIPTEN_ROOT/node_modules/acorn"
emcache="$cache/emcache"
if [[ ! -d "$emcache/sysroot" ]]; then
  cp -r "$EMSCRIPTEN_ROOT/cache" "$emcache"
fi
export EM_CONFIG="$cache/emscripten.config"
cat >"$EM_CONFIG" <<EOF
LLVM_ROOT = '/usr/bin'
BINARYEN_ROOT = '$binaryen'
NODE_JS = '/usr/bin/node'
LLVM_ADD_VERSION = '19'
CLANG_ADD_VERSION = '19'
CACHE = '$emcache'
FROZEN_CACHE = False
EOF
export PATH="$EMSCRIPTEN_ROOT:$PATH"
export EMSCRIPTEN_ROOT

# --- C libraries from Debian's sources -----------------------------------------------------
prefix="$cache/prefix"
srcs="$cache/src"
builds="$cache/build"
mkdir -p "$prefix" "$srcs" "$builds"
cflags="-O2 -fwasm-exceptions -sSUPPORT_LONGJMP=wasm"

source_of() {  # source package -> unpacked folder
  local pkg=$1
  local dir
  dir=$(find "$srcs" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [[ -z "$dir" ]]; then
    local conf
    conf=$(private_apt bookworm-src bookworm deb-src)
    (cd "$srcs" && APT_CONFIG="$conf" apt-get source -q "$pkg" >"$log/src-$pkg.log" 2>&1) ||
      fail "cannot fetch the source of $pkg: $log/src-$pkg.log"
    dir=$(find "$srcs" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

cmake_lib() {  # name source-package cmake-args...
  local name=$1 pkg=$2
  shift 2
  [[ -f "$prefix/.$name" ]] && return 0
  local src
  src=$(source_of "$pkg")
  say "building $name from $(basename "$src")"
  rm -rf "${builds:?}/$name"
  emcmake cmake -S "$src" -B "$builds/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "$@" \
    >"$log/$name.configure.log" 2>&1 || fail "configuring $name failed: $log/$name.configure.log"
  cmake --build "$builds/$name" --parallel "$(nproc)" >"$log/$name.build.log" 2>&1 ||
    fail "building $name failed: $log/$name.build.log"
  cmake --install "$builds/$name" >"$log/$name.install.log" 2>&1 || fail "installing $name failed"
  touch "$prefix/.$name"
}

cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF
cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_FREETYPE=ON
cmake_lib box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

if [[ ! -f "$prefix/.sqlite3" ]]; then
  src=$(source_of sqlite3)
  say "building sqlite3 from $(basename "$src")"
  rm -rf "$builds/sqlite3" && mkdir -p "$builds/sqlite3"
  # The amalgamation is made on the host, then compiled for the browser.
  (cd "$builds/sqlite3" && "$src/configure" --disable-tcl >"$log/sqlite3.configure.log" 2>&1 &&
    make sqlite3.c >"$log/sqlite3.build.log" 2>&1) || fail "making the sqlite3 amalgamation failed: $log/sqlite3.build.log"
  emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -c "$builds/sqlite3/sqlite3.c" -o "$builds/sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$builds/sqlite3/sqlite3.o"
  cp "$builds/sqlite3/sqlite3.h" "$builds/sqlite3/sqlite3ext.h" "$prefix/include/"
  touch "$prefix/.sqlite3"
fi

# Header-only libraries from their -dev packages, copied so the host's /usr/include stays out.
mkdir -p "$prefix/include"
for h in nlohmann spdlog fmt CLI; do
  rm -rf "${prefix:?}/include/$h"
  cp -r "/usr/include/$h" "$prefix/include/$h"
done

# --- the game ------------------------------------------------------------------------------
# The fonts keep only the glyphs the game can draw: printable ASCII and Latin-1, a little
# punctuation, and every character of the texts in assets/ (the language files' too, as JSON
# decodes them) with its upper case, which the game makes of tips and wave titles.
fonts="$root/build/web-fonts"
mkdir -p "$fonts"
unicodes=$(/usr/bin/python3 - "$root/assets" <<'PY'
import json, os, sys

def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)

chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                                           0x2022, 0x2026, 0xFFFD}
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if name.endswith((".svg", ".png", ".wav")):
            continue
        try:
            text = open(os.path.join(folder, name), encoding="utf-8").read()
        except (UnicodeDecodeError, OSError):
            continue
        texts = [text]
        if name.endswith(".json"):
            try:
                texts += list(strings(json.loads(text)))
            except ValueError:
                pass
        for t in texts:
            chars.update(ord(c) for c in t + t.upper() if ord(c) >= 0x20)
print(",".join("U+%04X" % c for c in sorted(chars)))
PY
)
for f in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$f" --unicodes="$unicodes" \
    --layout-features='*' --output-file="$fonts/$f.new" 2>"$log/font-$f.log" || fail "cannot trim $f: $log/font-$f.log"
  cmp -s "$fonts/$f.new" "$fonts/$f" && rm "$fonts/$f.new" || mv "$fonts/$f.new" "$fonts/$f"
done
export EGGSTORM_WEB_FONTS="$fonts"

say "building the game"
export EGGSTORM_WEB_PREFIX="$prefix"
cmake --preset web >"$log/game.configure.log" 2>&1 || { tail -30 "$log/game.configure.log"; fail "configuring the game failed"; }
cmake --build --preset web --parallel "$(nproc)" >"$log/game.build.log" 2>&1 ||
  { tail -40 "$log/game.build.log"; fail "building the game failed"; }
# The data file is named by the page's address, not by where it was built.
sed -i "s|$root/build/web/eggstorm.data|eggstorm.data|g" build/web/eggstorm.js
# Icons from our own art, and a cache version for the service worker from the build's content.
rsvg-convert -w 192 -h 192 assets/icon.svg -o build/web/icon-192.png
rsvg-convert -w 512 -h 512 assets/icon.svg -o build/web/icon-512.png
# A maskable icon keeps its picture inside the middle 80%, on the theme colour.
rsvg-convert -w 384 -h 384 --page-width 512 --page-height 512 --left 64 --top 64 --background-color '#0b0c22' \
  assets/icon.svg -o build/web/icon-maskable-512.png
# The worker checks every file it caches against this build's digests.
id=$(cat build/web/eggstorm.js build/web/eggstorm.wasm build/web/eggstorm.data web/* assets/icon.svg | sha256sum | cut -c1-16)
/usr/bin/python3 - "$id" <<'PY'
import hashlib, json, sys
files = ["index.html", "eggstorm.js", "eggstorm.wasm", "eggstorm.data", "manifest.webmanifest", "icon.svg",
         "icon-192.png", "icon-512.png", "icon-maskable-512.png"]
digests = {f: hashlib.sha256(open("build/web/" + f, "rb").read()).hexdigest() for f in files}
worker = open("web/sw.js").read().replace("@BUILD_ID@", sys.argv[1]).replace("@DIGESTS@", json.dumps(digests))
open("build/web/sw.js", "w").write(worker)
PY
# Precompressed copies for servers that send them (scripts/web-serve.py does).
rm -f build/web/*.gz build/web/*.br
for f in build/web/*.html build/web/*.js build/web/*.wasm build/web/*.data build/web/*.webmanifest build/web/*.svg; do
  gzip -9 -n -k -f "$f"
  brotli -q 11 -k -f "$f"
done
say "built build/web ($id): $(cd build/web && ls | tr '\n' ' ')"

if [[ "${1:-}" == serve ]]; then
  exec python3 scripts/web-serve.py 8080 build/web
fi
