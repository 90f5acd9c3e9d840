#!/usr/bin/env bash
# check_install.sh BUILD_DIR PREFIX SOURCE_DIR VERSION
# Installs BUILD_DIR into PREFIX and checks the programs, their man pages
# (every option of the usage documented; OptionTables.* checks the keywords)
# and the documentation with the examples.
set -u
build=$1 prefix=$2 source=$3 version=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

programs=kirom-batch
[ -x "$build/kirom" ] && programs="kirom kirom-batch"
for p in $programs; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p missing"
  page=$prefix/share/man/man1/$p.1
  [ -f "$page" ] || { fail "man page of $p missing"; continue; }
  [ "$(DISPLAY= "$prefix/bin/$p" --version)" = "$p $version" ] || fail "$p --version"
  usage=$(DISPLAY= "$prefix/bin/$p" --help) || fail "$p --help status"
  [ "$usage" = "$(DISPLAY= "$prefix/bin/$p" -h)" ] || fail "$p -h differs from --help"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$p.1: $warnings"
  fi
  # The roff source writes a minus as \-.
  text=$(sed 's/\\-/-/g' "$page")
  for option in $(grep -o -- '--[a-z]*\| -h\b' <<<"$usage" | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "$p.1 does not describe $option"
  done
  for status in 0 1; do
    grep -q "^\.B $status\$" "$page" || fail "$p.1 has no exit status $status"
  done
  grep -q '^\.SH EXAMPLE' "$page" || fail "$p.1 has no example"
done
for status in 2 3; do
  grep -q "^\.B $status\$" "$prefix/share/man/man1/kirom-batch.1" || fail "kirom-batch.1 has no exit status $status"
done

doc=$prefix/share/doc/kirom
[ -f "$doc/README.md" ] || fail "README.md missing"
for f in "$source"/examples/*.par "$source"/examples/*.sub; do
  [ -f "$doc/examples/$(basename "$f")" ] || fail "example $(basename "$f") missing"
done
[ -z "$(ls "$doc/examples" | grep -v '\.\(par\|dat\|sub\|py\)$')" ] || fail "examples hold more than input files and scripts"
ls "$doc/examples" | grep -q '^contour_' && fail "examples hold dump files"

# The installed program meshes an installed example.
scratch=$(mktemp -d)
cp "$doc/examples/"* "$scratch/"
(cd "$scratch" && "$prefix/bin/kirom-batch" plate.par >/dev/null 2>&1) || fail "installed kirom-batch plate.par"
[ -s "$scratch/plate.inp" ] || fail "plate.inp not written"
rm -rf "$scratch" "$prefix"
exit $failed
