#!/usr/bin/env bash
# Times kirom-batch on case folders, one thread each, one case at a time.
#
# Usage: scripts/time-cases.sh KIROM_BATCH FOLDER...
#   A folder holds its input files and either `args` (the command line, as in
#   tests/cases) or one parameter file (*.par). Environment: LIMIT=S seconds
#   before a case is stopped (default 60), RUNS=N runs per case, of which the
#   fastest counts (default 3).
#
# One line per case: the folder's name, the best wall-clock seconds, the exit
# status (124: stopped) and the catalogue error or mesh verdict. The case runs
# in a scratch copy, so the folder is left as it was.
set -euo pipefail
batch=$(realpath "$1")
shift
limit=${LIMIT:-60}
runs=${RUNS:-3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for folder in "$@"; do
  name=$(basename "$folder")
  best=
  for _ in $(seq "$runs"); do
    rm -rf "${scratch:?}/case"
    cp -r "$folder" "$scratch/case"
    cd "$scratch/case"
    if [ -f args ]; then read -r -a args <args; else args=(*.par); fi
    start=$(date +%s.%N)
    set +e
    timeout "$limit" "$batch" -j 1 "${args[@]}" </dev/null >stdout.txt 2>stderr.txt
    status=$?
    set -e
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" = 1 ]; then best=$seconds; fi
    cd - >/dev/null
  done
  verdict=$(grep -a -E 'Error:|Mesh valid|invalid' "$scratch/case/stderr.txt" | head -1 | sed 's/^ *//' || true)
  printf '%-40s %7.3f s  status %-3s %s\n' "$name" "$best" "$status" "$verdict"
done
