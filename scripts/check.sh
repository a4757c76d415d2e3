#!/usr/bin/env bash
# The test command. Checks formatting, then configures, builds and tests the
# library in each configuration CI gates on, all with warnings as errors:
#   default  gcc, Release: every test
#   eval     a tiny generated corpus through the evaluation against the peer
#   bench    the benchmarks, briefly, on sample sizes, and their table (not judged)
#   asan     clang, AddressSanitizer + UndefinedBehaviorSanitizer: every test
#   tsan     clang, ThreadSanitizer: the tests labelled threads, built alone
#   memcheck valgrind over the interface, driver and fuzz-replay tests of default
#   fuzz     each fuzzer for FUZZ_SECONDS (default 60) from its corpus (scripts/fuzz.sh)
#   i386     gcc -m32: every test
#   windows  mingw-w64 32-bit DLL: its export and import tables
# Usage: scripts/check.sh [STAGE...]      (no STAGE: those of STAGES, in order)
# Stage tidy (clang-tidy over src/ in the default build) is advisory and runs
# only when named.
# PGORIENT_BUILD_ROOT puts the build trees elsewhere than out/.
#
# A stage is a function stage_NAME that returns non-zero on failure; to add
# one, write the function and add NAME to STAGES.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo" || exit 2
build_root=${PGORIENT_BUILD_ROOT:-$repo/out}
jobs=$(nproc)
STAGES=(deps format default eval bench asan tsan memcheck fuzz i386 windows)

tests_passed=0
tests_failed=0
tests_skipped=0
summary=()

log_dir=$build_root/logs
mkdir -p "$log_dir"

# run_logged NAME COMMAND...: runs quietly into a log; shows its end on failure.
run_logged() {
  local name=$1
  shift
  if "$@" >"$log_dir/$name.log" 2>&1; then
    return 0
  fi
  echo "---- last lines of $log_dir/$name.log"
  tail -n 60 "$log_dir/$name.log"
  return 1
}

# configure_and_build PRESET [TARGET...]: configures the preset into its build
# tree and builds it (only the targets, when given).
configure_and_build() {
  local preset=$1 dir=$build_root/$1
  shift
  local -a targets=()
  [[ $# -gt 0 ]] && targets=(--target "$@")
  run_logged "$preset-configure" cmake --preset "$preset" -B "$dir" &&
    run_logged "$preset-build" cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

# run_tests PRESET [CTEST_ARG...]: runs the tests of the preset's build tree
# (every one, unless the arguments choose) and counts them.
run_tests() {
  local preset=$1 dir=$build_root/$1 status counts total failed skipped
  shift
  ctest --test-dir "$dir" -j "$jobs" --timeout 900 --output-on-failure --no-tests=error "$@" \
    >"$log_dir/$preset-test.log" 2>&1
  status=$?
  counts=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log_dir/$preset-test.log" | tail -n 1)
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$counts")
  total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$counts")
  skipped=$(grep -c '(Skipped)' "$log_dir/$preset-test.log")
  if [[ -z $counts ]]; then
    failed=1 total=1 skipped=0
  fi
  tests_failed=$((tests_failed + failed))
  tests_skipped=$((tests_skipped + skipped))
  tests_passed=$((tests_passed + total - failed - skipped))
  if [[ $status -ne 0 ]]; then
    awk '/\*\*\*(Failed|Exception|Timeout)|\*\*\*Not Run/ { show = 1; print; next }
         /^ *Start +[0-9]+:|^[0-9]+\/[0-9]+ Test +#|^[0-9]+% tests passed/ { show = 0 }
         show' "$log_dir/$preset-test.log" | head -n 200
    echo "---- full output in $log_dir/$preset-test.log"
  fi
  echo "$preset: ${counts:-no ctest summary}"
  return $status
}

# count_check STATUS: counts a check that is not a ctest case.
count_check() {
  if [[ $1 -eq 0 ]]; then tests_passed=$((tests_passed + 1)); else tests_failed=$((tests_failed + 1)); fi
  return "$1"
}

stage_deps() { bash "$repo/scripts/install-deps.sh"; }

stage_format() {
  bash "$repo/scripts/format-check.sh"
  count_check $?
}

stage_default() { configure_and_build release && run_tests release; }

# Test programs also run while building (test discovery), so both steps get
# the sanitizer options (the same as the asan test preset's).
stage_asan() {
  local -x UBSAN_OPTIONS=print_stacktrace=1
  local -x LSAN_OPTIONS=suppressions=$repo/scripts/lsan-suppressions.txt
  configure_and_build asan && run_tests asan
}

# Only the threads' test program is built: the overlapping and unwinding
# calls are all that runs beside another thread.
stage_tsan() {
  local -x TSAN_OPTIONS=halt_on_error=1
  configure_and_build tsan api_thread_test && run_tests tsan -L threads
}

stage_i386() { configure_and_build i386 && run_tests i386; }

stage_windows() {
  configure_and_build windows-i686 || return 1
  bash "$repo/scripts/check-dll-exports.sh" "$build_root/windows-i686/src/pgorient.dll"
  count_check $?
}

# A tiny corpus through the evaluation: generator, tool and peer end to end.
# Its figures are printed for the log, not judged (too few pages).
stage_eval() {
  local dir=$build_root/release corpus=$build_root/eval-corpus status
  if [[ ! -x $dir/bin/make_corpus || ! -x $dir/bin/pgorient ]]; then
    configure_and_build release || return 1
  fi
  rm -rf "$corpus"
  run_logged eval-corpus "$dir/bin/make_corpus" --out "$corpus" --per-slice 1 \
    --slices zh-horizontal,ja-vertical,degraded,mixed &&
    run_logged eval "$dir/bin/pgorient" eval "$corpus/manifest.tsv" -j "$jobs" \
      --methods second/fixed,peer --json "$corpus/eval.json"
  status=$?
  [[ $status -eq 0 ]] && grep -A5 '^### overall' "$log_dir/eval.log" | tail -n 2
  count_check $status
}

# The benchmarks once, briefly, on sample sizes: they must run and their JSON
# must make the table. The figures are not judged; a machine under other load
# says little about speed.
stage_bench() {
  local dir=$build_root/release out=$build_root/bench
  if [[ ! -x $dir/bench/rotate_benchmark ]]; then
    configure_and_build release || return 1
  fi
  if [[ ! -x $dir/bench/rotate_benchmark ]]; then
    echo "bench: not built (needs Google Benchmark and Leptonica)"
    count_check 1
    return
  fi
  mkdir -p "$out"
  run_logged bench-rotate "$dir/bench/rotate_benchmark" --benchmark_filter='400x60|60x400' \
    --benchmark_min_time=0.01 --benchmark_out="$out/rotate.json" &&
    run_logged bench-pages "$dir/bench/auto_orient_benchmark" --benchmark_filter=decisive \
      --benchmark_min_time=0.01 --benchmark_out="$out/pages.json" &&
    run_logged bench-table python3 "$repo/scripts/bench-table.py" "$out/rotate.json" "$out/pages.json"
  count_check $?
}

# ---- Reliability: valgrind and fuzzing ----

# Valgrind's memcheck over the tests that drive whole calls: no invalid
# access, no use of an unset value, no leak. The INT32_MAX-wide page tests
# are left out (they map half a gigabyte, which valgrind would fill).
stage_memcheck() {
  local dir=$build_root/release status=0 name
  if [[ ! -x $dir/tests/api/api_test || ! -x $dir/tests/api/api_thread_test ||
    ! -x $dir/fuzz/auto_orient_replay ]]; then
    configure_and_build release || return 1
  fi
  local -a memcheck=(valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect)
  local -A runs=(
    [memcheck-api]="$dir/tests/api/api_test --gtest_filter=-Wide*"
    [memcheck-api-threads]="$dir/tests/api/api_thread_test"
    [memcheck-driver]="$dir/tests/driver/driver_test"
    [memcheck-replay-auto-orient]="$dir/fuzz/auto_orient_replay $repo/fuzz/corpus/auto_orient $repo/fuzz/regressions/auto_orient"
    [memcheck-replay-rotate]="$dir/fuzz/rotate_orient_image_replay $repo/fuzz/corpus/rotate_orient_image $repo/fuzz/regressions/rotate_orient_image"
    [memcheck-replay-page-reading]="$dir/fuzz/page_reading_replay $repo/fuzz/corpus/page_reading $repo/fuzz/regressions/page_reading"
  )
  for name in memcheck-api memcheck-api-threads memcheck-driver memcheck-replay-auto-orient \
    memcheck-replay-rotate memcheck-replay-page-reading; do
    # shellcheck disable=SC2086  # the commands split into their words
    run_logged "$name" "${memcheck[@]}" ${runs[$name]}
    count_check $? || status=1
  done
  return $status
}

# A short fuzzing session; any finding fails it.
stage_fuzz() {
  PGORIENT_BUILD_ROOT=$build_root bash "$repo/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
  count_check $?
}

stage_tidy() { bash "$repo/scripts/tidy.sh" "$build_root/release"; }

selected=("$@")
[[ ${#selected[@]} -gt 0 ]] || selected=("${STAGES[@]}")
for stage in "${selected[@]}"; do
  declare -F "stage_$stage" >/dev/null || { echo "check: no stage '$stage' (stages: ${STAGES[*]})"; exit 2; }
done

overall=0
start_all=$SECONDS
for stage in "${selected[@]}"; do
  echo "==== $stage"
  start=$SECONDS
  if "stage_$stage"; then
    result=ok
  else
    result=FAILED
    overall=1
  fi
  summary+=("$(printf '%-10s %-7s %4ss' "$stage" "$result" $((SECONDS - start)))")
done

echo "==== summary ($((SECONDS - start_all))s on $jobs cores)"
printf '%s\n' "${summary[@]}"
echo "check: $tests_passed passed, $tests_failed failed, $tests_skipped skipped"
exit $overall
