#!/usr/bin/env bash
# Builds the project and runs every test; ends with CTest's summary.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qx_build
cd "$QX_ROOT/${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" </dev/null
