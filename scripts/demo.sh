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

# The tool on the shipped sample pages: each name ends in the code it should get.
tool=$build/bin/pgorient
echo "demo: pgorient detect samples/* (the expected code is in each name)"
status=0
"$tool" detect "$repo"/samples/* || status=$?
upright=$(mktemp -d)
trap 'rm -rf "$upright"' EXIT
echo "demo: pgorient fix samples/ja-vertical-code1.png, then detect on the result (expect 0)"
"$tool" fix "$repo/samples/ja-vertical-code1.png" "$upright/ja-vertical-upright.png" || status=$?
"$tool" detect "$upright/ja-vertical-upright.png" || status=$?
exit "$status"
