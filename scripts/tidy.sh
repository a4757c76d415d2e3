#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the project's own
# sources in a configured build tree (one with compile_commands.json, as the
# presets make). Exits non-zero when clang-tidy reports anything.
# Usage: scripts/tidy.sh BUILD_DIR [PATH_PREFIX...]   (default: src)
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: tidy.sh BUILD_DIR [PATH_PREFIX...]}
shift
prefixes=("${@:-src}")
database=$build/compile_commands.json
[[ -f $database ]] || { echo "tidy: no $database (configure with a preset)"; exit 2; }

mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u |
  while read -r file; do
    for prefix in "${prefixes[@]}"; do
      [[ $file == "$repo/$prefix"/* ]] && { echo "$file"; break; }
    done
  done)
[[ ${#files[@]} -gt 0 ]] || { echo "tidy: no files under ${prefixes[*]} in $database"; exit 2; }

output=$(printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null)
findings=$(grep -cE '(warning|error): .*\[[a-zA-Z0-9.,-]+\]$' <<<"$output")
if [[ $findings -eq 0 ]]; then
  echo "tidy: ${#files[@]} files, no findings"
  exit 0
fi
echo "$output"
echo "tidy: $findings findings in ${#files[@]} files"
exit 1
