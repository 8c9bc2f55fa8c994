# Builds the Python module quarven from the library's sources, with the
# library's number flags, so that its digits are those of quarven-batch:
#   python3 -m pip install --no-build-isolation .
# Needs only what Debian provides: setuptools, pybind11, numpy (at run time).
import glob
import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

ParallelCompile("QUARVEN_JOBS", default=0).install()

root = os.path.dirname(os.path.abspath(__file__))
os.chdir(root)
# The library's sources, without the browser page's (src/web), which the
# module does not use and whose shipped materials CMake compiles in.
library = sorted(
    path
    for path in glob.glob("src/**/*.cpp", recursive=True)
    if not path.endswith("_test.cpp")
    and not path.endswith("/main.cpp")
    and not path.startswith("src/web/")
)

# The version has one home, the project line of CMakeLists.txt.
with open("CMakeLists.txt", encoding="utf-8") as cmake:
    version = re.search(r"project\(quarven VERSION ([0-9.]+)", cmake.read()).group(1)

headers = glob.glob("src/**/*.h", recursive=True) + glob.glob("python/*.h")

# Eigen's headers (Debian's libeigen3-dev) for the plate buckling's
# eigenproblem; EIGEN3_INCLUDE_DIR names another folder.
eigen = os.environ.get("EIGEN3_INCLUDE_DIR", "/usr/include/eigen3")
if not os.path.exists(os.path.join(eigen, "Eigen", "Eigenvalues")):
    raise SystemExit(
        "Eigen's headers are not in " + eigen + ": install libeigen3-dev "
        "or set EIGEN3_INCLUDE_DIR"
    )

# CLI11's headers (Debian's libcli11-dev): the library's one source that
# reads the commands' options includes them; CLI11_INCLUDE_DIR names
# another folder.
cli11 = os.environ.get("CLI11_INCLUDE_DIR", "/usr/include")
if not os.path.exists(os.path.join(cli11, "CLI", "CLI.hpp")):
    raise SystemExit(
        "CLI11's headers are not in " + cli11 + ": install libcli11-dev "
        "or set CLI11_INCLUDE_DIR"
    )
# The compiler searches /usr/include itself; naming it again would reorder
# the standard library's headers.
cli11_flags = [] if cli11 == "/usr/include" else ["-isystem", cli11]

module = Pybind11Extension(
    "quarven._quarven",
    sorted(glob.glob("python/*.cpp")) + library,
    include_dirs=["src"],
    # The shipped material library of an uninstalled build: the source tree.
    define_macros=[
        ("QUARVEN_VERSION", '"' + version + '"'),
        ("QUARVEN_SOURCE_MATERIALS", '"' + os.path.join(root, "materials") + '"'),
    ],
    depends=headers,
    cxx_std=20,
    # No fused multiply-add, no value-changing optimisation, no automatic
    # vectorisation: every rounding to single precision stays where the
    # library puts it (as CMakeLists.txt builds the library).
    extra_compile_args=[
        "-O3",
        "-ffp-contract=off",
        "-fno-fast-math",
        "-fno-tree-vectorize",
        "-fno-tree-slp-vectorize",
        "-fPIC",
        "-g0",
        "-isystem",
        eigen,
        # Python's own flags for its C code, not wanted here: they only cost time.
        "-fno-wrapv",
        "-fno-stack-protector",
        "-fno-semantic-interposition",
    ]
    + cli11_flags,
)

setup(
    name="quarven",
    version=version,
    description="First-ply failure of fibre-reinforced laminates by classical lamination theory",
    packages=["quarven"],
    package_dir={"": "python"},
    package_data={"quarven": ["__init__.pyi", "py.typed"]},
    ext_modules=[module],
    install_requires=["numpy"],
    python_requires=">=3.9",
    zip_safe=False,
)
