"""The zenphal package's native part, built with CMake for the Python that runs this.

pip install --no-build-isolation . configures a build of the module alone in
build-python/ (no desktop program, tests or benchmarks) and builds it for
this interpreter; ZENPHAL_CMAKE_BUILD_DIR=DIR takes an existing CMake build
folder instead, which must have been configured for a Python of the same
version and build (its extension suffix), else the install is refused. The
version is the CMake project's.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
SUFFIX = sysconfig.get_config_var("EXT_SUFFIX")


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*Zenphal\s+VERSION\s+([0-9][0-9.]*)", text)
    if found is None:
        raise SystemExit("setup.py: no 'project(Zenphal VERSION ...)' in CMakeLists.txt")
    return found.group(1)


def cached(build_dir, name):
    """A variable of a CMake build folder's cache, or None."""
    cache = build_dir / "CMakeCache.txt"
    if not cache.is_file():
        return None
    for line in cache.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return None


def python_suffix(executable):
    completed = subprocess.run(
        [executable, "-c", "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))"],
        capture_output=True, text=True, check=False)
    return completed.stdout.strip() if completed.returncode == 0 else None


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("ZENPHAL_CMAKE_BUILD_DIR")
        if given:
            build_dir = pathlib.Path(given).resolve()
            python = cached(build_dir, "Python3_EXECUTABLE")
            if python is None:
                raise SystemExit(f"setup.py: ZENPHAL_CMAKE_BUILD_DIR={given} is not a configured CMake build "
                                 "folder of Zenphal with the Python module (no Python3_EXECUTABLE in its cache)")
            theirs = python_suffix(python)
            if theirs != SUFFIX:
                raise SystemExit(
                    f"setup.py: {given} builds the module for {python} (extension suffix {theirs}), not for "
                    f"this Python, {sys.executable} ({SUFFIX}); it would not load here. Unset "
                    "ZENPHAL_CMAKE_BUILD_DIR to build for this Python, or run pip with that one.")
        else:
            build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
            build_dir.mkdir(parents=True, exist_ok=True)
            configure = ["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
                         f"-DPython3_EXECUTABLE={sys.executable}", "-DZENPHAL_BUILD_GUI=OFF",
                         "-DZENPHAL_BUILD_TESTS=OFF", "-DZENPHAL_BUILD_BENCH=OFF", "-DZENPHAL_MAN_PAGES=OFF"]
            if not (build_dir / "CMakeCache.txt").exists() and shutil.which("ninja"):
                configure += ["-G", "Ninja"]
            if shutil.which("ccache"):
                configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
            subprocess.run(configure, check=True)
        jobs = os.environ.get("ZENPHAL_BUILD_JOBS", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "zenphal_python", "-j", jobs], check=True)
        built = build_dir / "python" / "zenphal" / ("_zenphal" + SUFFIX)
        if not built.is_file():
            others = sorted(p.name for p in built.parent.glob("_zenphal*"))
            raise SystemExit(f"setup.py: {built} was not built (found: {', '.join(others) or 'nothing'}): the "
                             f"build folder is not for this Python, {sys.executable}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("zenphal._zenphal", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-python"}},
)
