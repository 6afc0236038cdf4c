#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Safe to run again: it does nothing when everything is there.
set -euo pipefail

# Usage: scripts/install-deps.sh [group...]   (default: every group)
# Each script asks for the groups it alone needs.
declare -A groups=(
    [build]="cmake ninja-build g++ pkg-config ccache patch juce-modules-source
             libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
             libxcursor-dev libxext-dev libxcomposite-dev libxtst-dev libpng-dev libjpeg-dev"
    # tests and benchmarks (the test tree needs GoogleTest and Google Benchmark to configure)
    [tests]="libgtest-dev libbenchmark-dev xvfb xauth x11-apps imagemagick fonts-dejavu-core fonts-liberation"
    # the saved-state fuzz target
    [fuzz]="clang libclang-rt-14-dev"
    # Windows module: cross toolchain, Wine to test it, sources of libpng/libjpeg
    [windows]="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 dpkg-dev"
)
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(build tests fuzz windows)

packages=()
for group in "${wanted[@]}"; do
    [ -n "${groups[$group]+set}" ] || { echo "install-deps.sh: unknown group $group" >&2; exit 2; }
    read -r -a listed <<< "$(echo ${groups[$group]})"
    packages+=("${listed[@]}")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Debian ships no mingw libpng/libjpeg; scripts/build-windows-deps.sh builds them
# from Debian's source packages, which need a deb-src entry.
deb_src_list=/etc/apt/sources.list.d/vozarev-deb-src.sources
needs_update=false
wants_windows=false
[[ " ${wanted[*]} " == *" windows "* ]] && wants_windows=true
if [ "$wants_windows" = true ] && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ \
   && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    printf '%s\n' \
        'Types: deb-src' \
        'URIs: http://deb.debian.org/debian' \
        'Suites: bookworm bookworm-updates' \
        'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
        | "${sudo_cmd[@]}" tee "$deb_src_list" >/dev/null
    needs_update=true
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    [ "$needs_update" = false ] || "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
else
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fi

# libpng and libjpeg for the Windows module, from Debian's sources (cached).
[ "$wants_windows" = false ] || "$(dirname "$0")/build-windows-deps.sh" >/dev/null
