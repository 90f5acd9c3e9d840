#!/usr/bin/env bash
# check_library.sh BUILD_DIR SOURCE_DIR PYTHON
# Uses the library as other projects do: installed (find_package, pkg-config,
# shared with its soname), as a subfolder of the checkout (add_subdirectory,
# FetchContent), and the Python package installed by pip into a venv.
set -u
build=$1 source=$(cd "$2" && pwd) python=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
jobs=$(nproc)
downstream=$source/tests/install/downstream

# configure_and_run NAME CMAKE_ARGS...: builds the downstream project and runs it.
configure_and_run() {
  local name=$1
  shift
  if ! cmake -S "$downstream" -B "$scratch/$name" "$@" >"$scratch/$name.log" 2>&1 ||
     ! cmake --build "$scratch/$name" -j"$jobs" >>"$scratch/$name.log" 2>&1; then
    fail "$name: downstream build"; cat "$scratch/$name.log"; return
  fi
  "$scratch/$name/square" | grep -q ' elements, valid$' || fail "$name: the downstream program"
}

# The static library, as configured by default.
prefix=$scratch/static
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
[ -f "$prefix/include/kirom/kirom.h" ] || fail "include/kirom/kirom.h missing"
[ "$(ls "$prefix/include")" = kirom ] && [ "$(ls "$prefix/include/kirom")" = kirom.h ] ||
  fail "the installed include folder holds more than kirom/kirom.h"
libdir=$(dirname "$(find "$prefix" -name libkirom.a | head -n 1)")
[ -f "$libdir/libkirom.a" ] || fail "libkirom.a missing"
for f in cmake/kirom/kiromConfig.cmake cmake/kirom/kiromConfigVersion.cmake pkgconfig/kirom.pc; do
  [ -f "$libdir/$f" ] || fail "$f missing"
done
configure_and_run find-package -DCMAKE_PREFIX_PATH="$prefix"
if g++ -std=c++20 -o "$scratch/pkg-config-square" "$downstream/square.cpp" \
     $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs kirom) 2>"$scratch/pkg-config.log"; then
  "$scratch/pkg-config-square" | grep -q ' elements, valid$' || fail "pkg-config: the downstream program"
else
  fail "pkg-config build"; cat "$scratch/pkg-config.log"
fi

# A checkout inside another project: only the library is built.
configure_and_run subdirectory -DKIROM_WAY=subdirectory -DKIROM_CHECKOUT="$source"
[ ! -e "$scratch/subdirectory/kirom/kirom_tests" ] && [ ! -e "$scratch/subdirectory/kirom/kirom" ] ||
  fail "add_subdirectory built the tests or the window program"
configure_and_run fetch-content -DKIROM_WAY=fetchcontent -DKIROM_CHECKOUT="$source"

# The shared library: versioned soname, only kirom.h's API exported.
cmake -S "$source" -B "$scratch/shared-build" -DBUILD_SHARED_LIBS=ON -DKIROM_GUI=OFF -DKIROM_TESTS=OFF \
  -DKIROM_PYTHON=OFF >/dev/null 2>&1 && cmake --build "$scratch/shared-build" -j"$jobs" >/dev/null 2>&1 &&
  cmake --install "$scratch/shared-build" --prefix "$scratch/shared" >/dev/null 2>&1 || fail "shared library build"
so=$(find "$scratch/shared" -name 'libkirom.so.*.*' | head -n 1)
if [ -n "$so" ]; then
  readelf -d "$so" | grep -q 'SONAME.*\[libkirom\.so\.2\]' || fail "shared library soname"
  others=$(nm -D --defined-only "$so" | c++filt | cut -d' ' -f3- | grep -v -E '^(kirom::|(typeinfo|typeinfo name|vtable) for kirom::|std::|(typeinfo|typeinfo name|vtable) for std::|__gnu_cxx::)')
  [ -z "$others" ] || fail "the shared library exports more than kirom.h: $others"
  configure_and_run find-shared -DCMAKE_PREFIX_PATH="$scratch/shared"
else
  fail "libkirom.so.VERSION missing"
fi

# pip into a venv that sees Debian's numpy, pybind11 and setuptools.
if "$python" -c 'import numpy, setuptools, wheel' 2>/dev/null; then
  mkdir "$scratch/checkout"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$scratch/checkout") 2>/dev/null ||
    cp -r "$source"/. "$scratch/checkout"
  "$python" -m venv --system-site-packages "$scratch/venv" || fail "venv"
  if "$scratch/venv/bin/pip" install --no-build-isolation --no-index "$scratch/checkout" >"$scratch/pip.log" 2>&1; then
    version=$(sed -n 's/^project(kirom VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    (cd "$scratch" && "$scratch/venv/bin/python" -c "
import kirom
assert kirom.__version__ == '$version', kirom.__version__
m = kirom.mesh(domains=[[(0, 0, 0.25, 1), (1, 0, 0.25, 1), (1, 1, 0.25, 1), (0, 1, 0.25, 1)]])
assert m.valid and len(m.quads) > 0
assert kirom.__file__.startswith('$scratch/venv/'), kirom.__file__
") || fail "the pip-installed module"
  else
    fail "pip install"; cat "$scratch/pip.log"
  fi
else
  echo "pip test skipped: numpy, setuptools or wheel missing for $python"
fi
exit $failed
