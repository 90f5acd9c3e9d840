# Sourced by the scripts that compare two builds of kirom-batch. Expects root
# (the repository) and jobs (parallel build jobs); makes the scratch folder
# $scratch, removed at exit unless KEEP=1.
scratch=$(mktemp -d)
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"; git -C "$root" worktree prune' EXIT

# Builds kirom-batch of revision $1 (or of the working tree when $1 is empty)
# into $2; a revision is checked out in $scratch/src-NAME, NAME the base name
# of $2.
build() {
  local rev=$1 out=$2 src
  if [ -z "$rev" ]; then
    src=$root
  else
    src=$scratch/src-$(basename "$out")
    git -C "$root" worktree add -q --detach "$src" "$rev"
  fi
  cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKIROM_GUI=OFF >/dev/null
  cmake --build "$out" -j"$jobs" --target kirom-batch >/dev/null
}

# Builds revision $1 into $scratch/build-base and revision $2 (empty: the
# working tree) into $scratch/build-new, after a line that names both.
build_pair() {
  echo "$(basename "$0" .sh): base $(git -C "$root" rev-parse --short "$1"), new ${2:-working tree}"
  build "$1" "$scratch/build-base"
  build "$2" "$scratch/build-new"
}
