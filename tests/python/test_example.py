# The example laminate of examples/ through the module: the figures the
# console program prints, its data files written back byte for byte, and the
# laminate's matrices.
import numpy as np
import pytest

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


def test_four_hundred_plies_give_quarven_batchs_figures_and_401_are_refused(example_materials,
                                                                          tmp_path):
    # The example made 50 times thicker, under 50 times the load: the same factor.
    thick_code = "[0_50/45_50/-45_50/90_50]s"
    thick = quarven.Laminate(thick_code, example_materials)
    assert len(thick.plies) == 400 and thick.thickness == np.float32(50)
    result = quarven.first_ply_failure(thick, [50, 0, 0, 0, 0, 0], 120, 21, 0.5)
    thin = quarven.first_ply_failure(quarven.Laminate("[0/±45/90]s", example_materials),
                                     [1, 0, 0, 0, 0, 0], 120, 21, 0.5)
    assert abs(result.load_factor - thin.load_factor) <= 2e-5 * thin.load_factor
    assert result.stresses_12.shape == (400, 2, 3)
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    [row] = run_batch(tmp_path, [{"layup": thick_code, "Nxx": "50", "stress_free_temperature": "120",
                                  "service_temperature": "21", "moisture": "0.5"}])
    assert bits(np.float32(row["load_factor"])) == bits(result.load_factor)
    assert int(row["critical_ply"]) == result.critical_ply
    table = quarven.analyse_table({"layup": [thick_code, "[0_201]s"], "Nxx": [50, 1]},
                                  example_materials)
    assert list(table["status"]) == ["ok", "error: layup: 402 plies, at most 400"]
    with pytest.raises(ValueError) as error:
        quarven.Laminate([(1, 0)] * 401, example_materials)
    assert str(error.value) == "plies: 401 plies, from 1 to 400 are possible"
