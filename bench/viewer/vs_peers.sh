#!/usr/bin/env bash
# Installs what the comparison needs beside the build's own packages (ripgrep,
# less), makes a Release build of the two programs and runs vs_peers.py on it:
#   bench/viewer/vs_peers.sh [--quick] [vs_peers.py's options]
#   BUILD_DIR   build directory (default: build-bench)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh"
qx_install_packages ripgrep less
dir=$QX_ROOT/${BUILD_DIR:-build-bench}
cmake -S "$QX_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQX_BENCH=OFF >/dev/null
cmake --build "$dir" --target qx-menu vyk -j"$(nproc)"
exec python3 "$QX_ROOT/bench/viewer/vs_peers.py" --build "$dir" "$@" </dev/null
