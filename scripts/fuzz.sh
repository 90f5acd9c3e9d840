#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each of them for SECONDS seconds, all
# at once, one process each.
#
# Usage: [TARGETS="contour msh ..."] scripts/fuzz.sh SECONDS
#
# TARGETS picks some of the six targets (parameters contour submesh msh vtu
# pipeline; all by default), one core each.
#
# Seeds: the shipped examples, fuzz/seeds/TARGET and the regression corpus
# fuzz/regression/TARGET; mutations also insert the words of
# fuzz/kirom.dict. Working corpora stay in build-fuzz/corpus/TARGET between
# runs; findings (crash-*, timeout-*, oom-*) go to build-fuzz/findings/TARGET,
# the log of each target to build-fuzz/findings/TARGET.log. Each target runs
# in libFuzzer's fork mode with one worker, so that it goes on after a
# finding and collects them all. Exits with status 1 when a target found
# something. A finding that is mended goes into fuzz/regression/TARGET, whose
# files the test suite replays; fuzz/pending/TARGET holds findings not yet
# mended, to be moved there once they pass.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 SECONDS" >&2; exit 2; }
seconds=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
targets=${TARGETS:-parameters contour submesh msh vtu pipeline}

CXX=clang++ cmake -S "$root" -B "$build" -DKIROM_FUZZ=ON -DKIROM_GUI=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 >/dev/null

# Rewrites an example's file names to the fixed names of a case.
case_names() {
  sed -e 's/^\(Contour\) .*/\1 c.dat/' -e 's/^\(Submesh\) .*/\1 s.sub/' -e 's/^\(Output\) .*/\1 m.msh/' "$1"
}

seed() {
  local target=$1 dir=$build/seeds/$1 par base
  rm -rf "$dir"
  mkdir -p "$dir" "$build/corpus/$target" "$build/findings/$target"
  for d in "$root/fuzz/seeds/$target" "$root/fuzz/regression/$target"; do
    if [ -d "$d" ]; then cp "$d"/* "$dir"/ 2>/dev/null || true; fi
  done
  for par in "$root"/examples/*.par; do
    base=${par%.par}
    case $target in
      parameters) case_names "$par" >"$dir/$(basename "$base").par" ;;
      contour) cp "$base.dat" "$dir/$(basename "$base").dat" ;;
      submesh) if [ -f "$base.sub" ]; then cp "$base.sub" "$dir/$(basename "$base").sub"; fi ;;
      pipeline)
        { case_names "$par"; echo "%%"; cat "$base.dat"; echo "%%"; if [ -f "$base.sub" ]; then cat "$base.sub"; fi; } \
          >"$dir/$(basename "$base")"
        ;;
    esac
  done
}

pids=()
for t in $targets; do
  seed "$t"
  rm -f "$build/findings/$t"/*
  # Cases are bounded to milliseconds; a case still running after 10 s hangs.
  # The CPU time of the target and its worker goes to TARGET.time.
  (
    TIMEFORMAT="%R s wall, %U s user, %S s system"
    time ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=8192 \
        -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -dict="$root/fuzz/kirom.dict" \
        -artifact_prefix="$build/findings/$t/" \
        "$build/corpus/$t" "$build/seeds/$t" >"$build/findings/$t.log" 2>&1
  ) 2>"$build/findings/$t.time" &
  pids+=($!)
done
wait "${pids[@]}" || true
status=0
for t in $targets; do
  found=$(find "$build/findings/$t" -type f | wc -l)
  # The last progress line: "#RUNS: cov: ... exec/s: ... oom/timeout/crash: ..."
  echo "fuzz_$t: $(grep -E '^#[0-9]+: ' "$build/findings/$t.log" | tail -n 1), $found findings;" \
    "$(cat "$build/findings/$t.time")"
  [ "$found" -eq 0 ] || status=1
done
exit $status
