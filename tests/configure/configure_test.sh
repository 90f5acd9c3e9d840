#!/usr/bin/env bash
# Usage: configure_test.sh SOURCE_DIR CMAKE
set -u
source_dir=$1
cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# configure NAME EXPECTED_STATUS TEXT OPTIONS...: configures into a scratch
# folder and checks the status and that TEXT is in the output.
configure() {
  local name=$1 expected=$2 text=$3 status
  shift 3
  "$cmake" -S "$source_dir" -B "$scratch/$name" "$@" >"$scratch/$name.log" 2>&1
  status=$?
  if [ "$status" -ne "$expected" ] || ! tr -s '[:space:]' ' ' <"$scratch/$name.log" | grep -qF "$text"; then
    echo "$name: status $status (expected $expected), wanted \"$text\" in:"
    cat "$scratch/$name.log"
    failed=1
  fi
}

configure no-gtest 0 "GoogleTest not found: building the programs with the tests off" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
if [ -f "$scratch/no-gtest/Makefile" ] && ! grep -q 'kirom-batch' "$scratch/no-gtest/Makefile"; then
  echo "no-gtest: no kirom-batch target"
  failed=1
fi
configure no-glut 1 "install the Debian packages freeglut3-dev libglu1-mesa-dev libx11-dev" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON
configure no-opengl 1 "install the Debian packages freeglut3-dev libglu1-mesa-dev libx11-dev" \
  -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON
configure no-gui 0 "Build files have been written" -DKIROM_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON
exit $failed
