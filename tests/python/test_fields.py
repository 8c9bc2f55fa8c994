# Every field of the materials and of the envelope arrives where it is named:
# each given a value no other field has, read back by its name and carried
# into the analysis as the program's own data files carry it.
import numpy as np
import pytest

import quarven
from conftest import bits, write_material_files

MATERIAL_FIELDS = ["E11", "E22", "nu12", "G12", "alpha11", "alpha22", "beta11", "beta22",
                   "thickness"]
STRENGTH_FIELDS = ["sig11_tension", "sig11_compression", "sig22_tension", "sig22_compression",
                   "sig12"]

# Two materials, no value twice among the fields (nor between the two).
MATERIALS = [
    (["181000", "10300", "0.28", "7170", "-3e-07", "2.25e-05", "0.0001", "0.006", "0.125"],
     ["1500", "1250", "40", "246", "68"]),
    (["38600", "8270", "0.26", "4140", "8.6e-06", "2.21e-05", "0.0002", "0.004", "0.25"],
     ["1062", "610", "31", "118", "72"]),
]


def construct(texts, strengths, by_name):
    if by_name:
        return quarven.Material(**dict(zip(MATERIAL_FIELDS, texts)),
                                strengths=quarven.Strengths(**dict(zip(STRENGTH_FIELDS,
                                                                       strengths))))
    return quarven.Material(*texts, quarven.Strengths(*strengths))


@pytest.fixture(scope="module")
def from_files(tmp_path_factory):
    """The materials as the program reads them from files this test writes itself."""
    folder = tmp_path_factory.mktemp("materials")
    write_material_files(folder, MATERIALS)
    return quarven.read_materials(str(folder / "PROPERTY"), str(folder / "FSTRS.DAT"))


def assert_fields(material, texts, strengths):
    for name, text in zip(MATERIAL_FIELDS, texts):
        assert bits(getattr(material, name)) == bits(np.float32(text)), name
    for name, text in zip(STRENGTH_FIELDS, strengths):
        assert bits(getattr(material.strengths, name)) == bits(np.float32(text)), name


@pytest.mark.parametrize("by_name", [False, True], ids=["by-place", "by-name"])
def test_each_field_reads_back_as_given(by_name):
    for texts, strengths in MATERIALS:
        assert_fields(construct(texts, strengths, by_name), texts, strengths)


def test_each_field_of_the_files_reads_back_as_written(from_files):
    assert len(from_files) == len(MATERIALS)
    for i, (texts, strengths) in enumerate(MATERIALS):
        assert_fields(from_files[i], texts, strengths)


# Every stiffness, expansion and thickness shows in the stresses of a
# laminate of both materials, cooled and wetted; the loads pull and push
# along and across the plies and shear them, so that under the three
# criteria every strength bears on some load factor.
CASES = [(criterion, loads) for criterion in ("max-stress", "tsai-hill", "tsai-wu")
         for loads in ([1, 0, 0, 0, 0, 0], [-1, 0, 0, 0, 0, 0], [0, 1, 0, 0, 0, 0],
                       [0, -1, 0, 0, 0, 0], [0, 0, 1, 0, 0, 0], [0, 0, 0, 1, 0, 0.5])]


@pytest.mark.parametrize("by_name", [False, True], ids=["by-place", "by-name"])
@pytest.mark.parametrize("layup", ["[0/90:2/45]s", "[0:2/±30/90]"])
def test_each_field_reaches_the_analysis_as_itself(from_files, by_name, layup):
    made = [construct(texts, strengths, by_name) for texts, strengths in MATERIALS]
    mine, theirs = quarven.Laminate(layup, made), quarven.Laminate(layup, from_files)
    assert bits(mine.thickness) == bits(theirs.thickness)
    assert np.array_equal(mine.abd.view(np.uint32), theirs.abd.view(np.uint32))
    for criterion, loads in CASES:
        got, expected = (quarven.first_ply_failure(laminate, loads, 120, 21, 0.7,
                                                   criterion=criterion)
                         for laminate in (mine, theirs))
        assert got.status == expected.status == "ok"
        assert bits(got.load_factor) == bits(expected.load_factor), (criterion, loads)
        for name in ("stresses_12", "midplane_strains", "curvatures"):
            assert np.array_equal(getattr(got, name).view(np.uint32),
                                  getattr(expected, name).view(np.uint32)), (criterion, name)


@pytest.mark.parametrize("first, second, names", [
    ("Nxx", "Mxy", ("Nxx", "Mxy")),
    ("mxy", "NXX", ("Mxy", "Nxx")),
    ("Nyy", "nxy", ("Nyy", "Nxy")),
    ("Myy", "Mxx", ("Myy", "Mxx")),
])
def test_envelope_names_its_two_resultants_in_their_order(example_materials, first, second,
                                                         names):
    laminate = quarven.Laminate("[0/±45/90]s", example_materials)
    result = quarven.envelope(laminate, first, second)
    assert (result.first, result.second) == names
    # The first point lies on the positive axis of the first resultant.
    assert result.points[0, 0] > 0 and result.points[0, 1] == 0
    factors = result.axis_factors
    assert bits(result.points[0, 0]) == bits(factors["first_plus"])
