#!/usr/bin/env bash
# Keeps the library's includes to its layering, lowest first:
#   util <- state <- image <- sampling
#                    image <- decide <- recog <- driver <- api
# and keeps src/ and the public header free of headers from outside the C and
# C++ standard libraries and the project.
# Usage: layering_check.sh ROOT (the directory holding src/ and include/).
set -euo pipefail

root=${1:?usage: layering_check.sh ROOT}
[[ -d $root/src ]] || { echo "layering: no src/ under $root"; exit 2; }

# Each folder of src/ is one layer.
layer_of() {
  case $1 in
    util/* | state/* | image/* | sampling/* | decide/* | recog/* | driver/* | api/*) echo "${1%%/*}" ;;
    *) echo unplaced ;;
  esac
}

declare -A may_include=(
  [util]="util"
  [state]="util state"
  [image]="util state image"
  [sampling]="util state image sampling"
  [decide]="util state image decide"
  [recog]="util state image decide recog"
  [driver]="util state image sampling decide recog driver"
  [api]="util state image sampling decide recog driver api"
)

c_headers="assert.h ctype.h errno.h float.h inttypes.h limits.h math.h stdalign.h stdarg.h
  stdbool.h stddef.h stdint.h stdlib.h string.h"
cxx_headers="algorithm array atomic cassert cctype cerrno cfloat cinttypes climits cmath cstdarg
  cstddef cstdint cstdlib cstring functional initializer_list iterator limits memory new numeric
  type_traits utility"
# The library writes to no stream, so the stream headers are left out above.
# The compiler's own vector intrinsics bring in no library.
compiler_headers="emmintrin.h immintrin.h pmmintrin.h smmintrin.h tmmintrin.h xmmintrin.h
  arm_neon.h"
platform_headers="pthread.h windows.h"

in_list() {
  local word=$1 item
  shift
  for item in $*; do [[ $item == "$word" ]] && return 0; done
  return 1
}

violations=0
files=0
report() {
  echo "$1"
  violations=$((violations + 1))
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

check_library_file() {
  local file=$1 rel=${1#"$root"/src/} layer kind target target_layer line_no=0 line
  layer=$(layer_of "$rel")
  if [[ $layer == unplaced ]]; then
    report "src/$rel: lies in no layer folder"
    return
  fi
  while IFS= read -r line || [[ -n $line ]]; do
    line_no=$((line_no + 1))
    [[ $line =~ $include_pattern ]] || continue
    kind=${BASH_REMATCH[1]}
    target=${BASH_REMATCH[2]}
    local where="src/$rel:$line_no"
    if [[ $target == pgorient/pgorient.h ]]; then
      continue
    fi
    if [[ $kind == '<' ]]; then
      if in_list "$target" $c_headers $cxx_headers $compiler_headers; then continue; fi
      if in_list "$target" $platform_headers; then
        [[ $layer == api ]] || report "$where: only the api layer may use the platform header <$target>"
        continue
      fi
      report "$where: <$target> is neither a permitted standard header nor part of the project"
      continue
    fi
    if [[ ! -f $root/src/$target ]]; then
      report "$where: \"$target\" is not a header under src/ (write includes from src/)"
      continue
    fi
    target_layer=$(layer_of "$target")
    if ! in_list "$target_layer" ${may_include[$layer]}; then
      report "$where: $layer may not include $target ($target_layer)"
    fi
  done <"$file"
}

check_public_header() {
  local file=$1 line_no=0 line
  while IFS= read -r line || [[ -n $line ]]; do
    line_no=$((line_no + 1))
    [[ $line =~ $include_pattern ]] || continue
    if [[ ${BASH_REMATCH[1]} != '<' ]] || ! in_list "${BASH_REMATCH[2]}" stddef.h stdint.h; then
      report "${file#"$root"/}:$line_no: the public header includes only <stddef.h> and <stdint.h>"
    fi
  done <"$file"
}

while IFS= read -r -d '' file; do
  files=$((files + 1))
  check_library_file "$file"
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)

while IFS= read -r -d '' file; do
  files=$((files + 1))
  check_public_header "$file"
done < <(find "$root/include" -type f -name '*.h' -print0 2>/dev/null | sort -z)

echo "layering: $files files checked, $violations violations"
[[ $files -gt 0 && $violations -eq 0 ]]
