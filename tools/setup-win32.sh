#!/usr/bin/env bash
# Prepares a Debian 12 machine for the 32-bit Windows cross build (preset win32):
#   1. the i386 architecture in dpkg and Debian's source entries in apt, when missing;
#   2. the MinGW-w64 i686 compilers (posix threads), Wine (32-bit) and Xvfb;
#   3. SQLite, libxml2, libxslt and pugixml from Debian's own source packages (apt-get source),
#      built for i686-w64-mingw32 as static libraries into build/win32-deps/prefix, together with
#      GoogleTest from /usr/src/googletest and the nlohmann/json headers.
# Idempotent: the libraries are rebuilt only when a source version, the compiler or this recipe
# changes (build/win32-deps/stamp records them). Nothing is fetched from anywhere but Debian's
# archives.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
deps=${ZETA_WIN32_DEPS:-$root/build/win32-deps}
prefix=$deps/prefix
jobs=${JOBS:-2}
host=i686-w64-mingw32
# Raise when the build recipe below changes, so that the cache is rebuilt.
recipe=3

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
step_start=$SECONDS
step() {
  echo "setup-win32: $* (after $((SECONDS - step_start)) s)"
}

# --- 1. apt configuration --------------------------------------------------------------------
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  step "adding the i386 architecture"
  as_root dpkg --add-architecture i386
  need_update=1
fi

has_deb_src() {
  grep -qsE '^\s*deb-src\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list && return 0
  grep -qsE '^\s*Types:.*\bdeb-src\b' /etc/apt/sources.list.d/*.sources && return 0
  return 1
}
if ! has_deb_src; then
  step "enabling Debian's source entries"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: a copy of the binary entries whose only type is deb-src.
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      as_root tee /etc/apt/sources.list.d/zeta-deb-src.sources >/dev/null
  else
    grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 's/^\s*deb\s/deb-src /' | as_root tee /etc/apt/sources.list.d/zeta-deb-src.list >/dev/null
  fi
  need_update=1
fi
# Source indexes and the i386 indexes must both be present.
if ! ls /var/lib/apt/lists/*_Sources* >/dev/null 2>&1 ||
  ! ls /var/lib/apt/lists/*binary-i386_Packages* >/dev/null 2>&1; then
  need_update=1
fi

# --- 2. packages -----------------------------------------------------------------------------
# tcl generates the SQLite amalgamation; autoconf, automake and libtool regenerate the build files
# of libxml2 and libxslt after Debian's patches, as Debian's own build does.
packages=(g++-mingw-w64-i686-posix wine wine32 xvfb xauth dpkg-dev tcl autoconf automake libtool make
  cmake ninja-build pkg-config googletest nlohmann-json3-dev locales)
missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then need_update=1; fi
if [ "$need_update" -eq 1 ]; then
  step "apt-get update"
  as_root apt-get update -q
fi
if [ "${#missing[@]}" -gt 0 ]; then
  step "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
step "packages present"

# The Windows tests run with Wine's user locale Russian (LC_ALL=ru_RU.UTF-8 in the test preset).
if ! locale -a 2>/dev/null | grep -q -i '^ru_RU\.utf-\?8$'; then
  step "generating the ru_RU.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *ru_RU.UTF-8' /etc/locale.gen; then
    as_root sed -i 's/^# *\(ru_RU.UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -qs '^ru_RU.UTF-8' /etc/locale.gen; then
    echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null
fi

# --- 3. the Windows libraries from Debian's sources ------------------------------------------
sources=(sqlite3 libxml2 libxslt pugixml)
source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}
stamp_text="recipe $recipe"$'\n'"compiler $(dpkg-query -W -f='${Version}' g++-mingw-w64-i686-posix)"
for src in "${sources[@]}"; do
  version=$(source_version "$src")
  [ -n "$version" ] || { echo "setup-win32: no source package $src in apt" >&2; exit 1; }
  stamp_text+=$'\n'"$src $version"
done
stamp_text+=$'\n'"googletest $(dpkg-query -W -f='${Version}' googletest)"
stamp_text+=$'\n'"nlohmann-json3-dev $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"

if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp_text" ]; then
  step "the Windows libraries in $prefix are up to date"
  exit 0
fi

step "building the Windows libraries into $prefix"
rm -rf "$deps"
mkdir -p "$deps/src" "$prefix"
cd "$deps/src"
for src in "${sources[@]}"; do
  step "apt-get source $src"
  apt-get source -q --only-source "$src" >"$deps/src/$src.fetch.log" 2>&1 ||
    { cat "$deps/src/$src.fetch.log" >&2; exit 1; }
done
# apt-get source unpacks into <name>-<upstream version>/.
srcdir() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
common_cflags="-O2 -g0"

# SQLite: the amalgamation is generated with the native tools (it is plain C, the same for every
# platform), then compiled for Windows into a static library.
step "sqlite3: generating the amalgamation"
sqlite_src=$(srcdir sqlite3)
mkdir -p "$deps/build/sqlite-native"
(cd "$deps/build/sqlite-native" && env -u CC -u CXX -u AR -u RANLIB "$sqlite_src/configure" \
  --disable-tcl >configure.log 2>&1 && env -u CC -u CXX -u AR -u RANLIB make sqlite3.c >make.log 2>&1) ||
  { tail -n 40 "$deps/build/sqlite-native"/*.log >&2; exit 1; }
step "sqlite3: compiling for $host"
mkdir -p "$prefix/include" "$prefix/lib"
(cd "$deps/build/sqlite-native" &&
  $CC $common_cflags -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_OMIT_LOAD_EXTENSION \
    -c sqlite3.c -o sqlite3-win32.o &&
  $AR rcs "$prefix/lib/libsqlite3.a" sqlite3-win32.o &&
  cp sqlite3.h sqlite3ext.h "$prefix/include/")

# libxml2: only what the report needs (DOM, XPath, output); UTF-8/UTF-16 are built in, so no iconv.
step "libxml2: configure and build"
xml_src=$(srcdir libxml2)
mkdir -p "$deps/build/libxml2"
(cd "$xml_src" && autoreconf -fi >"$deps/build/libxml2/autoreconf.log" 2>&1) ||
  { tail -n 40 "$deps/build/libxml2/autoreconf.log" >&2; exit 1; }
(cd "$deps/build/libxml2" && CFLAGS="$common_cflags" "$xml_src/configure" --host=$host --prefix="$prefix" \
  --enable-static --disable-shared --without-python --without-zlib --without-lzma --without-iconv \
  --without-icu --without-http --without-ftp --without-modules --without-readline --without-history \
  --without-debug --without-docbook --without-legacy --with-threads >configure.log 2>&1 &&
  make -j"$jobs" libxml2.la >make.log 2>&1 &&
  make install-libLTLIBRARIES install-pkgconfigDATA install-binSCRIPTS >install.log 2>&1 &&
  make -C include install >>install.log 2>&1) ||
  { tail -n 40 "$deps/build/libxml2"/*.log >&2; exit 1; }

# libxslt and libexslt: no crypto, no debugger, no plug-in loading.
step "libxslt: configure and build"
xslt_src=$(srcdir libxslt)
mkdir -p "$deps/build/libxslt"
(cd "$xslt_src" && autoreconf -fi >"$deps/build/libxslt/autoreconf.log" 2>&1) ||
  { tail -n 40 "$deps/build/libxslt/autoreconf.log" >&2; exit 1; }
(cd "$deps/build/libxslt" && CFLAGS="$common_cflags -DLIBXML_STATIC" \
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$xslt_src/configure" --host=$host --prefix="$prefix" \
  --enable-static --disable-shared --without-python --without-crypto --without-debugger \
  --without-plugins --without-debug --with-libxml-prefix="$prefix" >configure.log 2>&1 &&
  make -j"$jobs" -C libxslt >make.log 2>&1 && make -j"$jobs" -C libexslt >>make.log 2>&1 &&
  make -C libxslt install >install.log 2>&1 && make -C libexslt install >>install.log 2>&1 &&
  make install-pkgconfigDATA >>install.log 2>&1) ||
  { tail -n 40 "$deps/build/libxslt"/*.log >&2; exit 1; }

toolchain=$root/cmake/toolchain-mingw-i686.cmake
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZETA_WIN32_DEPS_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)

step "pugixml: build"
cmake -S "$(srcdir pugixml)" -B "$deps/build/pugixml" "${cmake_cross[@]}" -DPUGIXML_BUILD_TESTS=OFF \
  >"$deps/build/pugixml.log" 2>&1 &&
  cmake --build "$deps/build/pugixml" -j"$jobs" >>"$deps/build/pugixml.log" 2>&1 &&
  cmake --install "$deps/build/pugixml" >>"$deps/build/pugixml.log" 2>&1 ||
  { tail -n 40 "$deps/build/pugixml.log" >&2; exit 1; }

step "googletest: build"
cmake -S /usr/src/googletest -B "$deps/build/googletest" "${cmake_cross[@]}" -Dgtest_disable_pthreads=OFF \
  >"$deps/build/googletest.log" 2>&1 &&
  cmake --build "$deps/build/googletest" -j"$jobs" >>"$deps/build/googletest.log" 2>&1 &&
  cmake --install "$deps/build/googletest" >>"$deps/build/googletest.log" 2>&1 ||
  { tail -n 40 "$deps/build/googletest.log" >&2; exit 1; }

# nlohmann/json is headers only: its headers and CMake package files, relocated into the prefix.
step "nlohmann/json: headers"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# The sources are not needed any more; the prefix and the stamp are the cache.
rm -rf "$deps/src" "$deps/build"
# Written last, without a trailing line break (as $(cat) reads it back), so that an interrupted
# build is never taken for a complete one.
printf '%s' "$stamp_text" >"$deps/stamp"
step "the Windows libraries are built"
