#!/usr/bin/env bash
# Checks that every C and C++ file of the tree is formatted by the repository's
# .clang-format; lists the files that are not.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo" || exit 2
clang_format=${CLANG_FORMAT:-clang-format}

patterns=('*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t listed < <(git ls-files --cached --others --exclude-standard -- "${patterns[@]}")
else
  mapfile -t listed < <(find . -path './out' -prune -o -path './build*' -prune -o -type f \
    \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print |
    sed 's|^\./||')
fi
files=()
for file in "${listed[@]}"; do
  [[ -f $file ]] && files+=("$file")
done
if [[ ${#files[@]} -eq 0 ]]; then
  echo "format: no C or C++ files found"
  exit 1
fi

output=$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1)
status=$?
if [[ $status -eq 0 ]]; then
  echo "format: ${#files[@]} files match .clang-format"
  exit 0
fi
mapfile -t bad < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' <<<"$output" | sort -u)
if [[ ${#bad[@]} -eq 0 ]]; then
  echo "$output"
else
  echo "format: ${#bad[@]} of ${#files[@]} files differ from .clang-format; fix with"
  echo "  clang-format -i ${bad[*]}"
fi
exit 1
