#!/usr/bin/env bash
# Installs the Debian packages the build needs (when they are missing) and
# builds the project. Sourced by run-demo.sh and test.sh.
#   BUILD_DIR   build directory (default: build)
#   CMAKE_ARGS  extra arguments for cmake
set -euo pipefail

QX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QX_PACKAGES=(cmake make g++ pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux python3 ncurses-term)
# DOS programs run in DOSBox; the tests assemble their DOS programs with binutils
# and watch DOSBox's window on their own X server.
QX_PACKAGES+=(dosbox binutils xvfb xdotool imagemagick)
QX_PACKAGES+=(libsdl2-dev)  # the speaker's sound device
# The manual pages' checks, and the Debian package's build and checks.
QX_PACKAGES+=(mandoc man-db dpkg-dev lintian file)
# The desktop entries' and the software centres' metadata checks.
QX_PACKAGES+=(desktop-file-utils appstream)
# Real terminal emulators on the same X server, keys pressed by xdotool
# (kitty draws with mesa's software renderer there).
QX_PACKAGES+=(xterm rxvt-unicode stterm kitty libgl1-mesa-dri)
# The window backend, its font and its tests under a virtual display.
QX_PACKAGES+=(zlib1g-dev console-data x11-utils)
# Floppy images as drives: read through mtools, their working copies named
# by a SHA-256 of libcrypto.
QX_PACKAGES+=(mtools libssl-dev)
# The pager's compressed input: the libraries' headers, and the tools that
# make the tests' streams.
QX_PACKAGES+=(zlib1g-dev liblzma-dev libzstd-dev libbz2-dev gzip xz-utils zstd bzip2)
# The pager's regular expressions, opened when first searched with.
QX_PACKAGES+=(libpcre2-dev)
# ANSI art rendered to pictures, for the pager's art to be compared with.
QX_PACKAGES+=(ansilove)
# The desktop entries' checks.
QX_PACKAGES+=(desktop-file-utils)

qx_install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q -o DPkg::Lock::Timeout=600 </dev/null
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" </dev/null
}

qx_build() {
    local dir=${BUILD_DIR:-build}
    # shellcheck disable=SC2086
    cmake -S "$QX_ROOT" -B "$QX_ROOT/$dir" ${CMAKE_ARGS:-} >/dev/null
    cmake --build "$QX_ROOT/$dir" -j"$(nproc)"
}

qx_install_packages "${QX_PACKAGES[@]}"
