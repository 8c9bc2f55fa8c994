# Shared fixtures of the Python module's tests: the programs of the build
# folder (QUARVEN_BUILD) and helpers that run them in a temporary folder.
import csv
import io
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = ROOT / "examples"
BUILD = pathlib.Path(os.environ.get("QUARVEN_BUILD", ROOT / "build"))

# The module built in BUILD, whatever lies in the working folder or beside the
# tests: a stray quarven.py there would otherwise be imported in its place.
MODULE_FOLDER = (BUILD / "python").resolve()
sys.path.insert(0, str(MODULE_FOLDER))
import quarven  # noqa: E402

if not pathlib.Path(quarven.__file__).resolve().is_relative_to(MODULE_FOLDER):
    raise ImportError(f"quarven imported from {quarven.__file__}, not from {MODULE_FOLDER}")

INPUT_COLUMNS = [
    "layup", "criterion", "Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy",
    "stress_free_temperature", "service_temperature", "moisture", "envelope", "name",
]
REAL_COLUMNS = [
    "load_factor", "Nxx_fail", "Nyy_fail", "Nxy_fail", "Mxx_fail", "Myy_fail", "Mxy_fail",
    "Ex", "Ey", "Gxy", "nuxy", "first_plus", "first_minus", "second_plus", "second_minus",
]


def program(name):
    path = BUILD / name
    if not path.exists():
        pytest.fail(f"{path} not built: run make build-notest BUILD=... first")
    return str(path)


def bits(value):
    """A single-precision value's bits, so that -0.0 and 0.0 or two NaNs compare exactly."""
    return int(np.float32(value).view(np.uint32))


def text_bits(text):
    """The bits of a result cell of quarven-batch; None for an empty cell."""
    return None if text == "" else bits(np.float32(text))


@pytest.fixture
def example_materials():
    return quarven.read_materials(str(EXAMPLES / "PROPERTY"), str(EXAMPLES / "FSTRS.DAT"))


def write_table(path, rows, columns=INPUT_COLUMNS):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        writer.writerow(columns)
        for row in rows:
            writer.writerow([row.get(c, "") for c in columns])


def run_batch(folder, rows, columns=INPUT_COLUMNS, threads=2):
    """quarven-batch on the rows in `folder` (PROPERTY and FSTRS.DAT there): its result rows."""
    write_table(folder / "table.csv", rows, columns)
    done = subprocess.run(
        [program("quarven-batch"), "-j", str(threads), "-o", "out.csv", "table.csv"],
        cwd=folder, capture_output=True, text=True,
    )
    assert done.returncode in (0, 1), done.stderr
    with open(folder / "out.csv", newline="") as f:
        return list(csv.DictReader(io.StringIO(f.read())))


def run_console(folder, script):
    """The console program with its answers on standard input, in `folder`."""
    done = subprocess.run(
        [program("quarven")], cwd=folder, input=script.encode(), capture_output=True
    )
    assert done.returncode == 0, done.stdout.decode(errors="replace")[-2000:]


def write_material_files(folder, materials):
    """PROPERTY and FSTRS.DAT written here, not by the module under test: each
    material a pair (its nine texts E11 .. thickness, its five strengths), laid
    out as in the example files."""
    with open(folder / "PROPERTY", "w") as out:
        out.write(f"{len(materials)}\n")
        for texts, _ in materials:
            out.write(" ".join(texts[:5]) + "\n" + " ".join(texts[5:]) + "\n")
    with open(folder / "FSTRS.DAT", "w") as out:
        out.write(f"{len(materials)}\n")
        for _, strengths in materials:
            out.write(" ".join(strengths) + "\n")
