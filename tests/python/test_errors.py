# Bad input raises ValueError with the message the other front ends give;
# nothing crashes the interpreter.
import numpy as np
import pytest

import quarven
from conftest import EXAMPLES

CROSS_PLY = "[0/90]s"


@pytest.fixture
def laminate(example_materials):
    return quarven.Laminate(CROSS_PLY, example_materials)


@pytest.mark.parametrize("call, message", [
    (lambda m, l: quarven.first_ply_failure(l, [1, 0, 0, 0, 0, 0], criterion="hoffman"),
     "criterion: 'hoffman' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"),
    (lambda m, l: quarven.first_ply_failure(l, [1, 0, 0]),
     "loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy"),
    (lambda m, l: quarven.first_ply_failure(l, np.zeros((2, 6))),
     "loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy"),
    (lambda m, l: quarven.first_ply_failure(l, np.zeros((6, 1))),
     "loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy"),
    (lambda m, l: quarven.first_ply_failure(l, [[1], 0, 0, 0, 0, 0]), "Nxx: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, [0, float("nan"), 0, 0, 0, 0]),
     "Nyy: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, [0, 0, np.inf, 0, 0, 0]), "Nxy: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, [1, 0, 0, 0, 0, 0], 120, "nan"),
     "service_temperature: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, ["abc", 0, 0, 0, 0, 0]), "Nxx: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, [0, 0, 0, 0, 0, 1e300]), "Mxy: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, [0, 1, 0, 0, 0, 0], moisture="1,5"),
     "moisture: not a number"),
    (lambda m, l: quarven.first_ply_failure(l, {"Nxx": 1, "Nzz": 2}),
     "loads: 'Nzz' is not Nxx, Nyy, Nxy, Mxx, Myy or Mxy"),
    (lambda m, l: quarven.first_ply_failure(l, [1, 0, 0, 0, 0, 0], criterion="puck", p_plus=5),
     "p_plus: above S/Yt of material 1 (mode A would fail below Yt)"),
    (lambda m, l: quarven.last_ply_failure(l, [1, 0, 0, 0, 0, 0], criterion="puck", p_plus=1.8),
     "p_plus: above S/Yt of material 1 (mode A would fail below Yt)"),
    (lambda m, l: quarven.envelope(l, "Nxx", "nxx"), "second: the same resultant as first"),
    (lambda m, l: quarven.envelope(l, "Nxx", "Qx"),
     "second: 'Qx' is not Nxx, Nyy, Nxy, Mxx, Myy or Mxy"),
    (lambda m, l: quarven.Laminate("[0/90:2]s", m), "layup: material 2 at character 7, but PROPERTY has 1"),
    (lambda m, l: quarven.Laminate([(1, 0), (1, "x")], m), "ply 2 angle: not a number"),
    (lambda m, l: quarven.Laminate([], m), "plies: 0 plies, from 1 to 400 are possible"),
    (lambda m, l: quarven.analyse_table({"Nxx": [1]}, m), "no 'layup' column in the header"),
    (lambda m, l: quarven.analyse_table({"layup": ["[0]"], "Nxx": [1, 2]}, m),
     "Nxx: 2 values, layup has 1"),
    (lambda m, l: quarven.analyse_table({"layup": ["[0]"], "Nxx": np.ones((1, 2))}, m),
     "Nxx: a column of one dimension, not 2"),
    (lambda m, l: quarven.analyse_table({"layup": ["[0]"]}, m, threads=0), "threads: from 1 to 256"),
    (lambda m, l: quarven.analyse_table({"layup": ["[0]"], "Nxx": np.array([1 + 2j])}, m),
     "Nxx: complex numbers, not real ones"),
])
def test_bad_input_raises_value_error_with_the_front_ends_message(example_materials, laminate,
                                                                  call, message):
    with pytest.raises(ValueError) as error:
        call(example_materials, laminate)
    assert str(error.value) == message


def test_nan_and_infinities_are_refused_as_quarven_batch_refuses_them(laminate):
    materials = quarven.read_materials(str(EXAMPLES / "PROPERTY"))
    cells = ["nan", "inf", "-inf", "1e39", float("nan"), float("inf"), 1e300]
    results = quarven.analyse_table({"layup": [CROSS_PLY] * len(cells), "Nxx": cells}, materials)
    assert list(results["status"]) == ["error: Nxx: not a number"] * len(cells)
    for cell in cells:
        with pytest.raises(ValueError) as error:
            quarven.first_ply_failure(laminate, [cell, 0, 0, 0, 0, 0])
        assert str(error.value) == "Nxx: not a number"


def test_bad_laminate_codes_give_quarven_batchs_status(example_materials):
    codes = ["[0/45", "0/(90", "[0/90]s3x", "", "[0/90]_101s", "[0/±]"]
    results = quarven.analyse_table({"layup": codes}, example_materials)
    for code, status in zip(codes, results["status"]):
        with pytest.raises(ValueError) as error:
            quarven.Laminate(code, example_materials)
        assert status == "error: " + str(error.value), code


def test_data_files_that_cannot_be_used_are_named_with_their_line(tmp_path, monkeypatch,
                                                                   example_materials):
    monkeypatch.chdir(tmp_path)
    quarven.write_materials(example_materials, "PROPERTY", "FSTRS.DAT")
    (tmp_path / "BAD").write_text("1\n181000 10300 x\n")
    (tmp_path / "LAM").write_text("S\n2\n1 0\n1 zero\n")
    (tmp_path / "EMPTY").write_text("")
    cases = [
        (lambda: quarven.read_materials("absent"), "absent: No such file or directory"),
        (lambda: quarven.read_materials("BAD", "FSTRS.DAT"),
         "BAD:2: not a number, or the file ends before its materials do"),
        (lambda: quarven.read_materials("PROPERTY", "absent"), "absent: No such file or directory"),
        (lambda: quarven.Laminate.read("LAM", example_materials),
         "LAM:4: not a number, or the file ends before its plies do"),
        (lambda: quarven.analyse_table("BAD", example_materials),
         "BAD: no 'layup' column in the header"),
        (lambda: quarven.analyse_table("EMPTY", example_materials),
         "EMPTY: the table is empty: it needs a header line naming its columns"),
        (lambda: quarven.analyse_table(tmp_path, example_materials),
         f"{tmp_path}: a folder, not a table"),
    ]
    for call, message in cases:
        with pytest.raises(ValueError) as error:
            call()
        assert str(error.value) == message


def test_a_material_without_strengths_cannot_fail(example_materials):
    bare = quarven.Material(181000, 10300, 0.28, 7170, 2e-8, 2.25e-5, 0, 0.006, 0.125)
    laminate = quarven.Laminate(CROSS_PLY, [bare])
    assert laminate.thickness == np.float32(0.5)
    for call in (lambda: quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0]),
                 lambda: quarven.envelope(laminate, "Nxx", "Nyy"),
                 lambda: quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0])):
        with pytest.raises(ValueError) as error:
            call()
        assert str(error.value) == "materials: a material without strengths cannot fail"
