#!/bin/sh
# Runs every fuzz target for a set time, all at once, and prints what each did.
#   fuzz/run.sh BUILD_DIR SECONDS [JOBS]
# New inputs go to BUILD_DIR/fuzz-corpus/<target> (the seed corpus under fuzz/corpus is only
# read); a crash leaves its input in BUILD_DIR/fuzz-artifacts/<target>/ and fails the run. A crash
# input belongs in fuzz/regressions/<target>/ once it is fixed, where the tests replay it.
set -u
build=$1
seconds=$2
jobs=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
targets="fuzz_table_loader fuzz_value_lists fuzz_language_file fuzz_section_readers fuzz_archive_text fuzz_save_blob fuzz_web_input fuzz_request_guard"
export SEASONS_ASSET_DIR="${SEASONS_ASSET_DIR:-$root/assets}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  t=$1
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-artifacts/$t"
  seeds="$root/fuzz/corpus/$t"
  [ -d "$root/fuzz/regressions/$t" ] && seeds="$seeds $root/fuzz/regressions/$t"
  # shellcheck disable=SC2086
  "$build/$t" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t/" \
    "$build/fuzz-corpus/$t" $seeds >"$build/fuzz-artifacts/$t.log" 2>&1
  echo $? >"$build/fuzz-artifacts/$t.rc"
}

running=0
for t in $targets; do
  if [ ! -x "$build/$t" ]; then
    echo "fuzz: $build/$t is not built" >&2
    exit 1
  fi
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait

failed=0
printf '%-22s %12s %10s %8s  %s\n' target executions exec/s corpus result
for t in $targets; do
  log="$build/fuzz-artifacts/$t.log"
  rc=$(cat "$build/fuzz-artifacts/$t.rc")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(ls "$build/fuzz-corpus/$t" | wc -l)
  if [ "$rc" = 0 ]; then result=ok; else result="CRASH (see $log)"; failed=1; fi
  printf '%-22s %12s %10s %8s  %s\n' "$t" "${execs:-?}" "${speed:-?}" "$corpus" "$result"
done
exit $failed
