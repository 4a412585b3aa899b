#!/usr/bin/env bash
# Builds the project and runs every test; ends with CTest's summary.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
CMAKE_ARGS="-DQX_WERROR=ON ${CMAKE_ARGS:-}" qx_build
cd "$QX_ROOT/${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" </dev/null
