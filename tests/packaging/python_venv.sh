#!/usr/bin/env bash
# pip install of the source tree into a fresh virtual environment made with
# Debian's python3, offline and without build isolation, as the README says;
# the build reuses BUILD_DIR (ZENPHAL_CMAKE_BUILD_DIR) instead of compiling
# the module again. Then pip knows the package and its version, the module is
# the venv's, and it passes the module's tests on the structures and the
# module itself. Also: a virtual environment of another Python is refused by
# both ways of installing.
#
#   python_venv.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
python=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "python_venv.sh: $*" >&2; exit 1; }

# A copy of the sources as a clone holds them: pip builds in the tree.
mkdir "$work/src"
tar -C "$source_dir" --exclude=./build --exclude='./build-*' --exclude=./.git --exclude='*.egg-info' \
  --exclude=__pycache__ -cf - . | tar -C "$work/src" -xf -

"$python" -m venv --system-site-packages "$work/v"
env -u PYTHONPATH PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 ZENPHAL_CMAKE_BUILD_DIR="$build" \
  "$work/v/bin/pip" install -q --no-build-isolation "$work/src" >"$work/pip.log" 2>&1 ||
  { cat "$work/pip.log" >&2; fail "pip install failed"; }
shown=$("$work/v/bin/pip" show zenphal 2>/dev/null | sed -n 's/^Version: //p')
[ "$shown" = "$version" ] || fail "pip show zenphal gives version '$shown', not $version"
"$work/v/bin/pip" list 2>/dev/null | grep -q "^zenphal " || fail "pip list does not show zenphal"

cd "$work"
env -u PYTHONPATH "$work/v/bin/python" -c "
import zenphal, pathlib
assert pathlib.Path(zenphal.__file__).is_relative_to('$work/v'), zenphal.__file__
assert zenphal.__version__ == '$version', zenphal.__version__" || fail "the venv's zenphal is not the installed one"
env -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 ZENPHAL_CLI="$build/bin/zenphal-cli" ZENPHAL_SOURCE_DIR="$source_dir" \
  ZENPHAL_BUILD_DIR="$build" ZENPHAL_PYTHON="$work/v/bin/python" \
  "$work/v/bin/python" -m pytest -q -p no:cacheprovider \
  "$source_dir/python/tests/test_module.py" "$source_dir/python/tests/test_structures.py" >"$work/pytest.log" 2>&1 ||
  { cat "$work/pytest.log" >&2; fail "the module's tests fail in the venv"; }

# Another Python's virtual environment: cmake --install refuses it ...
mkdir -p "$work/other/bin"
printf 'home = /opt/python3.9/bin\ninclude-system-site-packages = false\nversion = 3.9.18\n' >"$work/other/pyvenv.cfg"
if cmake --install "$build" --component python --prefix "$work/other" >"$work/install.log" 2>&1; then
  fail "cmake --install put the module into a Python 3.9 environment"
fi
grep -q "virtual environment of Python 3.9" "$work/install.log" || { cat "$work/install.log" >&2; fail "no reason given"; }
[ -z "$(find "$work/other" -name '_zenphal*')" ] || fail "the module was copied anyway"
# ... and so does setup.py, given a build folder made for another Python.
mkdir -p "$work/otherbuild"
printf '#!/bin/sh\necho .cpython-39-x86_64-linux-gnu.so\n' >"$work/otherbuild/python3.9"
chmod +x "$work/otherbuild/python3.9"
echo "Python3_EXECUTABLE:FILEPATH=$work/otherbuild/python3.9" >"$work/otherbuild/CMakeCache.txt"
if env -u PYTHONPATH PIP_NO_INDEX=1 ZENPHAL_CMAKE_BUILD_DIR="$work/otherbuild" \
  "$work/v/bin/pip" install -q --no-build-isolation --force-reinstall --no-deps "$work/src" >"$work/pip2.log" 2>&1; then
  fail "pip installed a module built for another Python"
fi
grep -q "not for this Python" "$work/pip2.log" || { cat "$work/pip2.log" >&2; fail "no reason given by setup.py"; }
echo "python_venv.sh: pip installed zenphal $version into a venv; its tests pass; other Pythons are refused"
