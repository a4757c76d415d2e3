#!/usr/bin/env bash
# Writes the typeset corpus: installs its Debian packages when missing, then
# runs the generator. Usage:
#   tools/corpus/make-real-corpus.sh OUT_DIR [--seed N] [--per-slice K] [--slices a,b] [-j N]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [[ $# -lt 1 || $1 == -* && $1 != -h && $1 != --help ]]; then
  echo "usage: $0 OUT_DIR [--seed N] [--per-slice K] [--slices a,b] [-j N]" >&2
  exit 2
fi

bash "$repo/scripts/install-deps.sh" "$here/corpus-packages.txt"
# The engine's font list, once, before pages are set in parallel.
luaotfload-tool --update >/dev/null 2>&1 || true
exec /usr/bin/python3 "$here/make_real_corpus.py" "$@"
