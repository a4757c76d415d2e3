#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks what lands there, and
# builds and runs a small C host against it twice: through the CMake package
# and through pkg-config.
# Usage: install_consumer_test.sh KEY=VALUE... with the keys build, work,
#        consumer, header, libdir, includedir, linker_name, soname_name,
#        file_name, version, generator, cc, cflags and ldflags.
set -euo pipefail

declare build work consumer header libdir includedir linker_name soname_name file_name version
declare generator cc cflags="" ldflags=""
for arg in "$@"; do
  key=${arg%%=*}
  case $key in
    build | work | consumer | header | libdir | includedir | linker_name | soname_name | \
      file_name | version | generator | cc | cflags | ldflags) printf -v "$key" '%s' "${arg#*=}" ;;
    *) echo "unknown argument $arg" >&2; exit 2 ;;
  esac
done
cmake=${CMAKE_COMMAND:-cmake}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

lib=$prefix/$libdir
[[ -L $lib/$linker_name && $(readlink "$lib/$linker_name") == "$soname_name" ]] ||
  fail "$libdir/$linker_name is not a link to $soname_name"
[[ -L $lib/$soname_name && $(readlink "$lib/$soname_name") == "$file_name" ]] ||
  fail "$libdir/$soname_name is not a link to $file_name"
[[ -f $lib/$file_name && ! -L $lib/$file_name ]] || fail "$libdir/$file_name is missing"
cmp -s "$header" "$prefix/$includedir/pgorient/pgorient.h" ||
  fail "$includedir/pgorient/pgorient.h is not the public header"
for file in cmake/pgorient/pgorientConfig.cmake cmake/pgorient/pgorientConfigVersion.cmake \
  cmake/pgorient/pgorientTargets.cmake pkgconfig/pgorient.pc; do
  [[ -f $lib/$file ]] || fail "$libdir/$file is missing"
done
[[ $status -eq 0 ]] || exit $status

read -r -a flags <<<"$cflags"
read -r -a link_flags <<<"$ldflags"

echo "== find_package(pgorient)"
"$cmake" -S "$consumer" -B "$work/cmake-consumer" -G "$generator" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/cmake-consumer.log" ||
  { cat "$work/cmake-consumer.log"; exit 1; }
"$cmake" --build "$work/cmake-consumer" || exit 1
"$work/cmake-consumer/pgorient_consumer" || fail "the CMake-built consumer failed"

echo "== pkg-config pgorient"
export PKG_CONFIG_PATH=$lib/pkgconfig
pc_version=$(pkg-config --modversion pgorient)
[[ $pc_version == "$version" ]] || fail "pkg-config reports version $pc_version, expected $version"
read -r -a pc_flags <<<"$(pkg-config --cflags --libs pgorient)"
pc_libdir=$(pkg-config --variable=libdir pgorient)
"$cc" "${flags[@]}" -std=c99 -Wall -Wextra -Wpedantic -Werror "$consumer/main.c" \
  "${pc_flags[@]}" -Wl,-rpath,"$pc_libdir" "${link_flags[@]}" -o "$work/pkgconfig-consumer" || exit 1
"$work/pkgconfig-consumer" || fail "the pkg-config-built consumer failed"

exit $status
