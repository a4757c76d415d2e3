#!/usr/bin/env bash
# A large set spread over machines as the README shows it: the sample pages
# (and a two-page PDF of them, when img2pdf is there) detected as 3 shards,
# under GNU parallel when it is installed and as plain shell jobs when not;
# the JSON lines merged by file and page with jq must equal one run over
# the whole set (times left out), every page of every file exactly once.
# Usage: shard_merge_test.sh PGORIENT SAMPLES_DIR   (exit 77: skipped)
set -euo pipefail
tool=$1 samples=$2
shards=3

if ! command -v jq >/dev/null; then
  echo "jq is missing; install the Debian package jq."
  [[ ${CI:-} == true ]] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scans"
cp "$samples"/* "$work/scans/"
if command -v img2pdf >/dev/null; then
  img2pdf "$samples/zh-vertical-code2.png" "$samples/ja-vertical-code1.png" -o "$work/scans/two.pdf"
fi

# The lines of every page, sorted by file and page, the times dropped.
merge() { jq -s -c 'sort_by(.file, .page)[] | with_entries(select(.key | endswith("ms") | not))' "$@"; }

if command -v parallel >/dev/null; then
  echo "shards under GNU parallel"
  parallel -j "$shards" "'$tool' detect --json -r --shard {}/$shards '$work/scans' > '$work/part-{}.jsonl'" \
    ::: $(seq "$shards")
else
  echo "shards as shell jobs (GNU parallel is not installed)"
  pids=()
  for i in $(seq "$shards"); do
    "$tool" detect --json -r --shard "$i/$shards" "$work/scans" >"$work/part-$i.jsonl" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
fi
merge "$work"/part-*.jsonl >"$work/merged.jsonl"
"$tool" detect --json -r "$work/scans" >"$work/whole.jsonl"
merge "$work/whole.jsonl" >"$work/expected.jsonl"

status=0
if ! diff "$work/expected.jsonl" "$work/merged.jsonl"; then
  echo "FAIL: the merged shards differ from the whole run (< whole, > merged)"
  status=1
fi
files=$(find "$work/scans" -type f | wc -l)
merged_files=$(jq -r .file "$work/merged.jsonl" | sort -u | wc -l)
repeated=$(jq -r '"\(.file) \(.page)"' "$work/merged.jsonl" | sort | uniq -d)
if [[ $merged_files -ne $files || -n $repeated ]]; then
  echo "FAIL: $merged_files of $files files in the merge; given twice: ${repeated:-none}"
  status=1
fi
for i in $(seq "$shards"); do
  [[ -s $work/part-$i.jsonl ]] || { echo "FAIL: shard $i/$shards is empty"; status=1; }
done
[[ $status -eq 0 ]] && echo "$(wc -l <"$work/merged.jsonl") pages of $files files in $shards shards, merged as one run"
exit $status
