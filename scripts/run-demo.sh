#!/usr/bin/env bash
# Builds the loader and starts it on the bundled demo disk.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qx_build
cd "$QX_ROOT/disk"
exec "$QX_ROOT/${BUILD_DIR:-build}/qx-menu"
