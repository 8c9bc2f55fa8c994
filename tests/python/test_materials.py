"""The material library from Python: a shipped material by name, a library
file read with its units and sources, refusals naming the file and line."""
import pytest

import quarven

from conftest import EXAMPLES


def test_a_shipped_material_analyses_as_its_numbers_in_the_console_files(tmp_path):
    carbon = quarven.material("T300-5208")
    typed = quarven.read_materials(str(EXAMPLES / "PROPERTY"))[0]
    for field in ("E11", "E22", "nu12", "G12", "alpha11", "alpha22", "thickness"):
        assert getattr(carbon, field) == getattr(typed, field)
    # The shipped T300/5208 has no moisture expansion; the example's has.
    own = quarven.Material(carbon.E11, carbon.E22, carbon.nu12, carbon.G12, carbon.alpha11,
                           carbon.alpha22, typed.beta11, typed.beta22, carbon.thickness,
                           carbon.strengths)
    a = quarven.first_ply_failure(quarven.Laminate("[0/45/-45/90]s", [own]), [1, 0, 0.5, 0, 0, 0])
    b = quarven.first_ply_failure(quarven.Laminate("[0/45/-45/90]s", [typed]), [1, 0, 0.5, 0, 0, 0])
    assert a.load_factor == b.load_factor


def test_a_library_file_and_its_refusals(tmp_path):
    path = tmp_path / "lib.csv"
    path.write_text("name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,p_plus,source\n"
                    "Glass,MPa mm,53480,17700,5830,0.278,0.2,1140,570,35,114,72,0.3,test\n"
                    "Thin,psi in,18.5e6,1.89e6,0.93e6,0.3,,1,1,1,1,1,,\n")
    library = quarven.read_library(str(path))
    assert list(library) == ["Glass", "Thin"]
    assert library["Glass"]["p_plus"] == pytest.approx(0.3)
    assert library["Glass"]["p_minus"] is None
    assert library["Thin"]["units"] == "psi in"
    assert quarven.material("Glass", library=str(path)).thickness == pytest.approx(0.2)
    with pytest.raises(ValueError, match="Thin has no ply_thickness"):
        quarven.material("Thin", library=str(path))
    with pytest.raises(ValueError, match="no material 'Nothing'"):
        quarven.material("Nothing")
    path.write_text("name,units,E1,E2,G12,nu12\nA,MPa mm,1,x,1,0.3\n")
    with pytest.raises(ValueError, match=r"lib.csv:2: E2: 'x' is not a number"):
        quarven.read_library(str(path))


def test_names_in_a_tables_layup_and_material_columns(tmp_path):
    path = tmp_path / "lib.csv"
    path.write_text("name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,p_plus,p_minus\n"
                    "Glass,MPa mm,53480,17700,5830,0.278,0.2,1140,570,35,114,72,0.3,0.25\n")
    materials = quarven.read_materials(str(EXAMPLES / "PROPERTY"))
    results = quarven.analyse_table(
        {"layup": ["[0/45/-45/90]s", "[0/45:Glass/-45:Glass/90]s", "[0/90]s", "[0/90]s"],
         "criterion": ["puck"] * 4, "Nxx": [1] * 4, "Nxy": [0.5] * 4,
         "material": ["", "", "Glass", "Nothing"]},
        materials, library=str(path))
    assert list(results["load_factor"][:2]) == [pytest.approx(247.4617), pytest.approx(100.76871)]
    assert results["status"][2] == "ok"
    assert results["status"][3].startswith("error: layup: no material 'Nothing' in")
