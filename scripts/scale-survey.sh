#!/usr/bin/env bash
# Meshes every example and a square, an L-shape and a plate with a hole at
# about 10^3 to 10^5 elements in many units, with two builds of kirom-batch,
# and checks that runs the base meshes soundly keep their bytes and that
# every run meshes validly with the unscaled element count (within 1 %);
# scripts/scale-survey.py says exactly what is run and compared.
#
# Usage: scripts/scale-survey.sh [BASE_REV [NEW_REV]]
#   BASE_REV  the revision to compare against (default: 6c96546, the last
#             one that meshes every geometry at the size it is given)
#   NEW_REV   the revision to test (default: the working tree as it is)
# Environment: JOBS runs at a time (default 4), KEEP=1 keeps the scratch folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_rev=${1:-6c96546}
new_rev=${2:-}
jobs=${JOBS:-4}
# shellcheck source=build-batch.sh
source "$root/scripts/build-batch.sh"
build_pair "$base_rev" "$new_rev"
python3 "$root/scripts/scale-survey.py" "$scratch/build-base/kirom-batch" "$scratch/build-new/kirom-batch" \
  "$scratch/runs" "$jobs"
