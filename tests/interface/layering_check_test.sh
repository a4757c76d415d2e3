#!/usr/bin/env bash
# Shows that layering_check.sh rejects what it should, on a small tree with
# one fault per file, and passes the files that keep to the layering.
set -euo pipefail

checker=${1:?usage: layering_check_test.sh path/to/layering_check.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# put FILE LINE...: writes a fixture file.
put() {
  local file=$tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

put src/util/flat.h '// low'
put src/image/flat.h '// image'
put src/decide/vote.h '// decide'
put src/state/ort_state.h '#include "util/flat.h"'
put src/image/fine.cpp '#include "image/flat.h"' '#include "state/ort_state.h"' \
  '#include "pgorient/pgorient.h"' '#include <cstdint>' '  #  include <cstring>  // spaced'
put src/api/auto_orient.cpp '#include "decide/vote.h"' '#include "image/flat.h"' '#include <windows.h>'

put src/util/upward.h '#include "image/flat.h"'
put src/sampling/sideways.cpp '#include "util/flat.h"' '#include "decide/vote.h"'
put src/recog/foreign.cpp '#include <leptonica/allheaders.h>'
put src/decide/platform.cpp '#include <pthread.h>'
put src/driver/talks.cpp '#include <cstdio>'
put src/image/relative.cpp '#include "flat.h"'
put include/pgorient/pgorient.h '#include <stdint.h>' '#include "state/ort_state.h"'

set +e
output=$(bash "$checker" "$tree")
status=$?
set -e
echo "$output"

expected=(
  'src/util/upward.h:1: util may not include image/flat.h (image)'
  'src/sampling/sideways.cpp:2: sampling may not include decide/vote.h (decide)'
  'src/recog/foreign.cpp:1: <leptonica/allheaders.h> is neither'
  'src/decide/platform.cpp:1: only the api layer may use the platform header <pthread.h>'
  'src/driver/talks.cpp:1: <cstdio> is neither'
  'src/image/relative.cpp:1: "flat.h" is not a header under src/'
  'include/pgorient/pgorient.h:2: the public header includes only'
  'layering: 13 files checked, 7 violations'
)
fail=0
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$output" || { echo "MISSING: $line"; fail=1; }
done
if grep -E 'fine\.cpp|auto_orient\.cpp|ort_state\.h' <<<"$output"; then
  echo "FLAGGED: a file that keeps to the layering"
  fail=1
fi
[[ $status -eq 1 ]] || { echo "checker exited $status, expected 1"; fail=1; }
exit $fail
