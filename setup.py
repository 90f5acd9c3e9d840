"""Builds the Python module with the project's CMake build (target kirom_python).

The version is the one of CMakeLists.txt's project() line, so that the
package, the programs and kirom.__version__ never disagree.
"""
import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(kirom VERSION ([0-9.]+)", text).group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        out = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DKIROM_GUI=OFF", "-DKIROM_TESTS=OFF", "-DKIROM_INSTALL=OFF", "-DKIROM_PYTHON=ON",
            f"-DPython3_EXECUTABLE={sys.executable}", f"-DKIROM_PYTHON_OUTPUT_DIR={out}",
        ]
        subprocess.run(configure, check=True)
        jobs = str(os.cpu_count() or 1)
        subprocess.run(["cmake", "--build", str(build), "--target", "kirom_python", "-j", jobs], check=True)


setup(version=project_version(), ext_modules=[CMakeExtension("kirom")], cmdclass={"build_ext": CMakeBuild})
