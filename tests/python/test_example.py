# The example laminate of examples/ through the module: the figures the
# console program prints, its data files written back byte for byte, and the
# laminate's matrices.
import numpy as np

import quarven
from conftest import EXAMPLES, bits, run_batch


def test_the_example_laminates_first_ply_failure(example_materials):
    laminate = quarven.Laminate("[0/±45/90]s", example_materials)
    result = quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0], 120, 21, 0.5)
    assert (result.status, result.critical_ply, result.failure_mode) == ("ok", 4, None)
    assert f"{result.load_factor:.4f}" == "326.6989"
    assert result.load_factor == float(np.float32(result.load_factor))
    assert result.failure_loads.dtype == np.float32
    assert bits(result.failure_loads[0]) == bits(result.load_factor)
    assert result.stresses_12.shape == result.stresses_xy.shape == (8, 2, 3)
    # the 0 degree ply's axes are the laminate's
    assert np.array_equal(result.stresses_12[0, :, :2], result.stresses_xy[0, :, :2])
    # numbers as text are read as the console reads them; numpy numbers too
    again = quarven.first_ply_failure(laminate, np.array(["1", "0", "0", "0", "0", "0"]),
                                      "120", np.float64(21), np.float32(0.5), criterion=3)
    assert bits(again.load_factor) == bits(result.load_factor)


def test_the_example_files_are_written_back_byte_for_byte(example_materials, tmp_path):
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    laminate = quarven.Laminate.read(str(EXAMPLES / "LAMINATE"), example_materials)
    laminate.write(str(tmp_path / "LAMINATE"))
    for name in ("PROPERTY", "FSTRS.DAT", "LAMINATE"):
        assert (tmp_path / name).read_bytes() == (EXAMPLES / name).read_bytes(), name


def test_the_laminates_matrices_and_constants(example_materials, tmp_path):
    from_code = quarven.Laminate("[0/±45/90]s", example_materials)
    from_file = quarven.Laminate.read(str(EXAMPLES / "LAMINATE"), example_materials)
    from_pairs = quarven.Laminate([(1, a) for a in (0, 45, -45, 90, 90, -45, 45, 0)],
                                  [example_materials[0]])
    assert from_code.plies == from_file.plies == from_pairs.plies
    abd = from_code.abd
    assert abd.shape == (6, 6) and abd.dtype == np.float32
    assert np.array_equal(abd, from_file.abd) and np.array_equal(abd, from_pairs.abd)
    assert np.array_equal(abd, abd.T)
    assert np.allclose(abd[:3, 3:], 0, atol=1e-3)  # symmetric: no coupling but rounding
    assert np.allclose(abd @ from_code.abd_inverse, np.eye(6), atol=1e-4)
    assert from_code.q.shape == from_code.qbar.shape == (8, 3, 3)
    assert np.array_equal(from_code.q[0], from_code.qbar[0])
    assert np.array_equal(from_code.qbar[1], from_code.qbar[6])
    assert from_code.thickness == np.float32(1.0)
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    [row] = run_batch(tmp_path, [{"layup": "[0/±45/90]s", "Nxx": "1"}])
    constants = from_code.engineering_constants
    for name in ("Ex", "Ey", "Gxy", "nuxy"):
        assert bits(constants[name]) == bits(np.float32(row[name])), name


def test_help_explains_every_argument_with_units():
    text = quarven.first_ply_failure.__doc__
    for word in ("stress_free_temperature", "service_temperature", "moisture", "criterion",
                 "degrees", "percent", "N/mm"):
        assert word in text
    assert "MPa" in quarven.Material.__doc__
