#!/usr/bin/env bash
# The demo: installs the Debian packages it needs and builds the library, the
# Tesseract host and the pgorient tool (Release) into out/demo.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PGORIENT_BUILD_ROOT:-$repo/out}/demo

bash "$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "demo: built in $build"
