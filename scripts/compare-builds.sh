#!/usr/bin/env bash
# Meshes the same inputs with two builds of kirom-batch and compares every
# file they write, their console text and their exit statuses.
#
# Usage: scripts/compare-builds.sh [BASE_REV [NEW_REV]]
#   BASE_REV  the revision to compare against (default: main)
#   NEW_REV   the revision to test (default: the working tree as it is)
# Environment: CASES=N generated domains (default 300), SEED (default 1),
#   NEW_ARGS / BASE_ARGS extra options before the parameter file (e.g. "-j 4"),
#   KEEP=1 keeps the scratch folder, EXPORTS=1 has the generated cases also
#   write run.msh, run.vtu and run.svg (--export).
#
# Inputs: every shipped example (also with --postscript), the end-to-end case
# folders under tests/cases (if any) and the generated domains. Inputs are
# taken from the new tree, so both builds read the same files.
#
# A case that the base build meshes soundly (status 0 and ".. Mesh valid")
# must give the same bytes in every file and console stream; any difference
# there fails the script. Cases where the base failed, hung or made an
# invalid mesh are listed when they changed, as information. With EXPORTS=1,
# a sound case whose only differences are in its export files is listed and
# counted apart, without failing the script: for changes meant to mend the
# exports.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_rev=${1:-main}
new_rev=${2:-}
cases=${CASES:-300}
seed=${SEED:-1}
jobs=$(nproc)
# shellcheck source=build-batch.sh
source "$root/scripts/build-batch.sh"
build_pair "$base_rev" "$new_rev"
inputs=$root
[ -z "$new_rev" ] || inputs=$scratch/src-build-new

# One folder per case: the input files and `args`, the command line.
mkdir -p "$scratch/cases"
for par in "$inputs"/examples/*.par; do
  name=$(basename "$par" .par)
  for mode in plain ps; do
    dir=$scratch/cases/example-$name-$mode
    mkdir -p "$dir"
    find "$inputs/examples" -maxdepth 1 -type f \( -name '*.par' -o -name '*.dat' -o -name '*.sub' \) \
      ! -name 'contour_*.dat' -exec cp {} "$dir" \;
    if [ $mode = ps ]; then echo "--postscript $name.par" >"$dir/args"; else echo "$name.par" >"$dir/args"; fi
  done
done
if [ -d "$inputs/tests/cases" ]; then
  for dir in "$inputs"/tests/cases/*/; do
    cp -r "$dir" "$scratch/cases/case-$(basename "$dir")"
  done
fi
python3 "$root/scripts/gen-domains.py" "$scratch/cases" "$cases" "$seed"
if [ "${EXPORTS:-0}" = 1 ]; then
  for args in "$scratch"/cases/*/args; do
    case $(basename "$(dirname "$args")") in example-* | case-*) continue ;; esac
    echo "--export run.msh --export run.vtu --export run.svg $(cat "$args")" >"$args"
  done
fi

# Runs one case with one build: files, stdout, stderr and status in run/BUILD/CASE.
run_case() {
  local build=$1 case=$2 extra=$3 dir
  dir=$scratch/run/$build/$(basename "$case")
  mkdir -p "$dir"
  cp -r "$case"/. "$dir"
  cd "$dir"
  # shellcheck disable=SC2046,SC2086
  set +e
  timeout 120 "$scratch/build-$build/kirom-batch" $extra $(cat args) </dev/null >stdout.txt 2>stderr.txt
  echo $? >"$dir.status"
}
export -f run_case
export scratch
ls -d "$scratch"/cases/* | xargs -P "$jobs" -I{} bash -c 'run_case base "$1" "$2"' _ {} "${BASE_ARGS:-}"
ls -d "$scratch"/cases/* | xargs -P "$jobs" -I{} bash -c 'run_case new "$1" "$2"' _ {} "${NEW_ARGS:-}"

total=0 same=0 sound=0 broken=0 exports_only=0 changed_unsound=0 status_changed=0
for case in "$scratch"/cases/*; do
  name=$(basename "$case")
  total=$((total + 1))
  b=$scratch/run/base/$name n=$scratch/run/new/$name
  bs=$(cat "$b.status") ns=$(cat "$n.status")
  is_sound=0
  if [ "$bs" = 0 ] && grep -q '^\.\. Mesh valid' "$b/stderr.txt"; then is_sound=1; sound=$((sound + 1)); fi
  if diff -r -q "$b" "$n" >/dev/null; then
    same=$((same + 1))
  elif [ $is_sound = 1 ] && [ "${EXPORTS:-0}" = 1 ] &&
    ! { diff -r -q "$b" "$n" || true; } | grep -v -q -E '/run\.(msh|vtu|svg) differ$'; then
    exports_only=$((exports_only + 1))
    echo "exports differ (sound today): $name"
  elif [ $is_sound = 1 ]; then
    broken=$((broken + 1))
    echo "DIFFERS (sound today): $name"
    { diff -r -q "$b" "$n" || true; } | head -n 5 | sed 's/^/    /'
  else
    changed_unsound=$((changed_unsound + 1))
    echo "changed (base status $bs, not sound today): $name"
  fi
  if [ "$bs" != "$ns" ]; then
    status_changed=$((status_changed + 1))
    echo "status $bs -> $ns: $name"
  fi
done
echo "compare-builds: $total cases, $sound sound today; $same identical, $broken sound cases differ, $exports_only sound cases differ only in their exports, $changed_unsound unsound cases changed, $status_changed statuses changed"
[ "$broken" = 0 ]
