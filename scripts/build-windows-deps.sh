#!/usr/bin/env bash
# Cross-builds static libpng and libjpeg for 64-bit Windows from Debian's source
# packages (Debian ships no mingw builds of them) and prints the install prefix.
# The result is cached outside the build trees, keyed by the source versions and
# the compiler, so a second run does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix

source_version() {
    apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}
png_version=$(source_version libpng1.6)
jpeg_version=$(source_version libjpeg-turbo)
[ -n "$png_version" ] && [ -n "$jpeg_version" ] || {
    echo "No source packages for libpng1.6/libjpeg-turbo: run scripts/install-deps.sh" >&2
    exit 1
}
compiler_version=$("$cc" -dumpfullversion)
key=$(printf '%s\n' "png=$png_version" "jpeg=$jpeg_version" "gcc=$compiler_version" \
      | sha256sum | cut -c1-16)

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/vozarev-reverb/mingw-deps
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"
jobs=$(nproc)

{
    cd "$work"
    apt-get source -q --only-source "libpng1.6=$png_version" "libjpeg-turbo=$jpeg_version"

    # libpng: autotools; zlib comes from Debian's libz-mingw-w64-dev.
    cd "$work"/libpng1.6-*/
    ./configure -q --host=$triplet --prefix="$prefix" --disable-shared --enable-static \
        CC="$cc" CFLAGS="-O2"
    make -j"$jobs"
    make install

    # libjpeg-turbo: CMake; the plain C code paths (the SIMD ones need nasm).
    cd "$work"/libjpeg-turbo-*/
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    cmake --build build --parallel "$jobs"
    cmake --install build

    # JUCE includes jpeglib.h inside a namespace with JPEG_INTERNALS defined, which
    # pulls in jpegint.h, and names `jpeglibNamespace::boolean`: the typedef must be
    # made there even when windows.h (rpcndr.h) has declared a global one.
    cp jpegint.h "$prefix/include/"
    sed -i 's|^#ifndef __RPCNDR_H__ .*$|#if 1|' "$prefix/include/jconfig.h"
    grep -q '^#if 1$' "$prefix/include/jconfig.h"
} >&2

touch "$prefix/.complete"
echo "$prefix"
