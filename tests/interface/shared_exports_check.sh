#!/usr/bin/env bash
# Checks the built shared library: it defines exactly AutoOrient and
# RotateOrientImage (bound to version node PGORIENT_1), carries the SONAME
# given, throws and names no type of its own (a host's exception only passes
# through it), and, when REFERENCE is given, runs no load or unload code
# beyond what the toolchain puts into an empty library built the same way.
# Usage: shared_exports_check.sh LIBRARY SONAME [REFERENCE]
set -euo pipefail

lib=${1:?usage: shared_exports_check.sh LIBRARY SONAME [REFERENCE]}
soname=$2
reference=${3:-}
nm=${NM:-nm}
readelf=${READELF:-readelf}
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

functions=()
while read -r _ type name; do
  case $type in
    A) [[ $name == PGORIENT_1 ]] || fail "unexpected version node $name" ;;
    T) functions+=("$name") ;;
    *) fail "unexpected defined symbol $name (type $type)" ;;
  esac
done < <("$nm" -D --defined-only --with-symbol-versions "$lib")
listed=$(printf '%s\n' "${functions[@]}" | sort | tr '\n' ' ')
if [[ $listed != "AutoOrient@@PGORIENT_1 RotateOrientImage@@PGORIENT_1 " ]]; then
  fail "functions defined: [${listed% }], expected AutoOrient and RotateOrientImage at PGORIENT_1"
fi

# Catching is not looked for: clang's own handler for an exception that
# leaves a noexcept function takes __cxa_begin_catch before it terminates.
while read -r name; do
  case ${name%%@*} in
    __cxa_allocate_exception | __cxa_throw | __cxa_rethrow | _ZSt*__throw_* | _ZTI* | _ZTS*)
      fail "references $name: the library must throw and name no type" ;;
  esac
done < <("$nm" -D --undefined-only "$lib" | awk '{ print $NF }')

dynamic=$("$readelf" -d "$lib")
actual_soname=$(sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p' <<<"$dynamic")
[[ $actual_soname == "$soname" ]] || fail "SONAME is [$actual_soname], expected [$soname]"

# array_sizes FILE: the sizes of the arrays of load and unload functions.
array_sizes() {
  "$readelf" -d "$1" | awk '/\((PREINIT_ARRAYSZ|INIT_ARRAYSZ|FINI_ARRAYSZ)\)/ { print $2, $3 }' | tr '\n' ' '
}
if [[ -n $reference ]]; then
  own=$(array_sizes "$lib")
  base=$(array_sizes "$reference")
  [[ $own == "$base" ]] || fail "load/unload arrays [${own% }] differ from an empty library's [${base% }]"
fi

[[ $status -eq 0 ]] && echo "OK: $lib defines [${listed% }], SONAME $actual_soname"
exit $status
