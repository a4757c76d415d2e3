#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every fuzzer for a bounded time from its
# seed corpus and regressions. Fails on any finding: a crash, a property that
# does not hold, a leak, a timeout or running out of memory. What a fuzzer
# found is left in the artifacts folder; add it to fuzz/regressions/<fuzzer>/
# once the fault is mended.
# Usage: scripts/fuzz.sh [SECONDS] [FUZZER...]
#   SECONDS  per fuzzer, default $FUZZ_SECONDS or 60
#   FUZZER   auto_orient, rotate_orient_image, page_reading (default: all three)
# FUZZ_JOBS runs that many fuzzing processes per fuzzer (default 1). In that
# fork mode libFuzzer goes on past an input that runs out of memory or time
# and still exits 0, so any artifact a run leaves counts as a finding.
# PGORIENT_BUILD_ROOT puts the build tree elsewhere than out/.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${PGORIENT_BUILD_ROOT:-$repo/out}
build=$build_root/fuzz
seconds=${1:-${FUZZ_SECONDS:-60}}
shift $(($# > 0 ? 1 : 0))
fuzzers=("$@")
[[ ${#fuzzers[@]} -gt 0 ]] || fuzzers=(auto_orient rotate_orient_image page_reading)
jobs=${FUZZ_JOBS:-1}

if ! [[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]]; then
  echo "fuzz: SECONDS must be a positive whole number, not '$seconds'"
  exit 2
fi

mkdir -p "$build_root/logs"
if ! cmake --preset fuzz -B "$build" >"$build_root/logs/fuzz-configure.log" 2>&1 ||
  ! cmake --build "$build" -j "$(nproc)" >"$build_root/logs/fuzz-build.log" 2>&1; then
  echo "fuzz: the fuzz preset does not build; see $build_root/logs/fuzz-build.log"
  tail -n 40 "$build_root/logs/fuzz-configure.log" "$build_root/logs/fuzz-build.log"
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# What third-party libraries keep for the life of the process (fontconfig,
# which poppler asks for a PDF page's fonts) is no finding.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$repo/scripts/lsan-suppressions.txt}

overall=0
for fuzzer in "${fuzzers[@]}"; do
  binary=$build/fuzz/${fuzzer}_fuzzer
  if [[ ! -x $binary ]]; then
    echo "fuzz: no fuzzer '$fuzzer' in $build/fuzz"
    overall=1
    continue
  fi
  # New inputs go to a scratch corpus, listed first; the committed seeds and
  # regressions are only read.
  scratch=$build/corpus/$fuzzer
  artifacts=$build/artifacts/$fuzzer
  log=$build_root/logs/fuzz-$fuzzer.log
  mkdir -p "$scratch" "$artifacts"
  inputs=("$scratch")
  for dir in "$repo/fuzz/corpus/$fuzzer" "$repo/fuzz/regressions/$fuzzer"; do
    [[ -d $dir ]] && inputs+=("$dir")
  done
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$artifacts/")
  # Page reading refuses pages over 2^20 pixels; a block far beyond that is a
  # size taken from a header unchecked.
  [[ $fuzzer == page_reading ]] && options+=(-malloc_limit_mb=256)
  [[ $jobs -gt 1 ]] && options+=(-fork="$jobs")
  started=$build/artifacts/.started-$fuzzer
  touch "$started"
  "$binary" "${options[@]}" "${inputs[@]}" >"$log" 2>&1
  status=$?
  found=$(find "$artifacts" -type f -newer "$started" | head -n 5)
  rm -f "$started"
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' |
    awk '{ n += $1 } END { print n + 0 }')
  if [[ $jobs -gt 1 ]]; then
    runs=$(grep -Eo '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  fi
  if [[ $status -eq 0 && -z $found ]]; then
    echo "fuzz: $fuzzer: ${runs:-?} executions in ${seconds}s, no finding"
  else
    overall=1
    echo "fuzz: $fuzzer: FINDING after ${runs:-?} executions (exit $status); artifacts in $artifacts"
    grep -E 'ERROR|SUMMARY|property failed|runtime error' "$log" | head -n 20
    [[ -z $found ]] || echo "$found"
    echo "---- full output in $log"
  fi
done
exit $overall
