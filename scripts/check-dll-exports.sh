#!/usr/bin/env bash
# Checks a Windows build of the library: the export table names exactly
# AutoOrient and RotateOrientImage, undecorated, and the DLL imports nothing
# but system DLLs (no libgcc, libstdc++ or winpthread at run time).
set -euo pipefail

dll=${1:?usage: check-dll-exports.sh path/to/pgorient.dll}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
dump=$("$objdump" -p "$dll")

exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
               names && /^\t\[/ { print $NF; next }
               names { exit }' <<<"$dump" | sort | tr '\n' ' ')
imports=$(awk '/DLL Name:/ { print tolower($NF) }' <<<"$dump" | sort -u | tr '\n' ' ')

status=0
if [[ $exports != "AutoOrient RotateOrientImage " ]]; then
  echo "FAIL: $dll exports [${exports% }], expected [AutoOrient RotateOrientImage]"
  status=1
fi
for name in $imports; do
  case $name in
    kernel32.dll | msvcrt.dll) ;;
    *) echo "FAIL: $dll imports $name, expected only kernel32.dll and msvcrt.dll"; status=1 ;;
  esac
done
if [[ $status -eq 0 ]]; then
  echo "OK: $dll exports [${exports% }] and imports [${imports% }]"
fi
exit $status
