"""The material library from Python: a shipped material by name, a library
file read with its units and sources, refusals naming the file and line."""
import pytest

import quarven

from conftest import EXAMPLES, bits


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


GLASS_AND_PSI = ("name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,p_plus,p_minus\n"
                 "Glass,MPa mm,53480,17700,5830,0.278,0.2,1140,570,35,114,72,0.3,0.25\n"
                 "Carbon-psi,psi in,18.5e6,1.89e6,0.93e6,0.3,0.005,148000,148000,54810,54810,"
                 "13950,,\n")


def test_names_in_a_laminate_code_as_a_table_takes_them(tmp_path):
    path = tmp_path / "lib.csv"
    path.write_text(GLASS_AND_PSI)
    materials = quarven.read_materials(str(EXAMPLES / "PROPERTY"))
    table = quarven.analyse_table(
        {"layup": ["[0/45:Glass/-45:Glass/90]s", "[0/45:Glass/-45:Glass/90]s", "[0/90]s"],
         "criterion": ["puck"] * 3, "Nxx": [1] * 3, "Nxy": [0.5] * 3,
         "p_plus": [None, 0.2, None], "material": ["", "", "Glass"]},
        materials, library=str(path))
    hybrid = quarven.Laminate("[0/45:Glass/-45:Glass/90]s", materials, library=str(path))
    assert hybrid.material_names == ["Glass"]
    assert [m for m, _ in hybrid.plies] == [1, 2, 2, 1, 1, 2, 2, 1]
    assert len(hybrid.materials) == 2
    assert hybrid.materials[1].E11 == pytest.approx(53480)
    loads = [1, 0, 0.5, 0, 0, 0]
    # Each ply its own material's Puck parameters; a keyword overrides them
    # for every material, as a table's column does: bit for bit the table's.
    own = quarven.first_ply_failure(hybrid, loads, criterion="puck")
    given = quarven.first_ply_failure(hybrid, loads, criterion="puck", p_plus=0.2)
    assert own.load_factor == table["load_factor"][0]
    assert given.load_factor == table["load_factor"][1]
    # Every ply named: no numbered materials needed.
    glass = quarven.Laminate("[0/90]s:Glass", library=str(path))
    assert glass.material_names == ["Glass"] and len(glass.materials) == 1
    assert (quarven.first_ply_failure(glass, loads, criterion="puck").load_factor
            == table["load_factor"][2])
    # A shipped material without a library file.
    assert quarven.Laminate("[0/90]s:T300-5208").material_names == ["T300-5208"]


def test_names_of_two_unit_systems_need_the_loads_units(tmp_path):
    path = tmp_path / "lib.csv"
    path.write_text(GLASS_AND_PSI)
    code = "[0/90:Glass]s:Carbon-psi"
    with pytest.raises(ValueError, match=r"^layup: Carbon-psi is in psi in, Glass in MPa mm; "
                                         r"one unit system a laminate unless"):
        quarven.Laminate(code, library=str(path))
    psi = quarven.Laminate(code, library=str(path), units="psi in")
    mpa = quarven.Laminate(code, library=str(path), units="MPa mm")
    # The names in the order the code gives them.
    assert psi.material_names == ["Glass", "Carbon-psi"]
    # The glass converted to psi and inches: its thickness 0.2 mm in inches.
    assert psi.materials[0].thickness == pytest.approx(0.2 / 25.4, rel=1e-7)
    assert psi.materials[1].E11 == pytest.approx(18.5e6)
    assert mpa.materials[1].thickness == pytest.approx(0.005 * 25.4, rel=1e-7)
    assert mpa.materials[0].E11 == pytest.approx(53480)
    # The same laminate in either system: the same factor within the
    # conversion's rounding, the loads converted as lbf/in to N/mm.
    n_per_mm = 4.4482216152605 / 25.4
    a = quarven.first_ply_failure(psi, [1, 0, 0.5, 0, 0, 0], criterion="max-stress")
    b = quarven.first_ply_failure(mpa, [n_per_mm, 0, 0.5 * n_per_mm, 0, 0, 0],
                                  criterion="max-stress")
    assert b.load_factor == pytest.approx(a.load_factor, rel=1e-5)
    # A table's units column converts as the keyword does, bit for bit.
    table = quarven.analyse_table(
        {"layup": [code, code], "units": ["psi in", ""], "criterion": ["max-stress"] * 2,
         "Nxx": [1, 1], "Nxy": [0.5, 0.5]},
        quarven.read_materials(str(EXAMPLES / "PROPERTY")), library=str(path))
    assert table["load_factor"][0] == a.load_factor
    assert table["status"][1].startswith("error: layup: Carbon-psi is in psi in, Glass in MPa mm")
    with pytest.raises(ValueError, match=r"^units: 'N mm' is neither MPa mm nor psi in$"):
        quarven.Laminate(code, library=str(path), units="N mm")
    with pytest.raises(ValueError, match=r"^library, units: only for the names"):
        quarven.Laminate([(1, 0)], quarven.read_materials(str(EXAMPLES / "PROPERTY")),
                         library=str(path))
    with pytest.raises(ValueError, match=r"^layup: material 1 without materials: give them, "
                                         r"or a library's name for every ply$"):
        quarven.Laminate("[0/90:Glass]s", library=str(path))


# A glass with every criterion parameter of its own, none of them the defaults.
GLASS_OWN = ("name,units,E1,E2,G12,nu12,ply_thickness,Xt,Xc,Yt,Yc,S,"
             "eps1t,eps1c,eps2t,eps2c,gamma12,ST,p_plus,p_minus,F12star\n"
             "Glass,MPa mm,53480,17700,5830,0.278,0.2,1140,570,35,114,72,"
             "0.019,0.0095,0.0024,0.0072,0.016,41,0.27,0.22,-0.4\n")
HYBRID = "[0/45:Glass/-45:Glass/90]s"
LOADS = [-0.3, -1, 0.5, 0, 0, 0]  # glass plies fail across the fibres in compression


def hybrids(tmp_path, example_materials):
    """The same hybrid laminate twice: glass plies from quarven.material, and
    from the glass's name in the code."""
    path = tmp_path / "lib.csv"
    path.write_text(GLASS_OWN)
    glass = quarven.material("Glass", library=str(path))
    built = quarven.Laminate("[0/45:2/-45:2/90]s", [example_materials[0], glass])
    named = quarven.Laminate(HYBRID, example_materials, library=str(path))
    return path, glass, built, named


@pytest.mark.parametrize("criterion", ["puck", "max-strain", "hashin", "tsai-wu"])
def test_a_library_material_analyses_with_its_own_parameters(tmp_path, example_materials,
                                                             criterion):
    path, glass, built, named = hybrids(tmp_path, example_materials)
    table = quarven.analyse_table(
        {"layup": [HYBRID], "criterion": [criterion], "Nxx": [LOADS[0]], "Nyy": [LOADS[1]],
         "Nxy": [LOADS[2]]}, example_materials, library=str(path))
    first = quarven.first_ply_failure(built, LOADS, criterion=criterion)
    assert bits(first.load_factor) == bits(table["load_factor"][0])
    assert first.critical_ply == table["critical_ply"][0]
    # The glass without its parameters fails elsewhere: they were used.
    plain = quarven.Material(*(getattr(glass, f) for f in (
        "E11", "E22", "nu12", "G12", "alpha11", "alpha22", "beta11", "beta22", "thickness")),
        strengths=glass.strengths)
    assert plain.criterion_parameters is None
    common = quarven.Laminate("[0/45:2/-45:2/90]s", [example_materials[0], plain])
    assert quarven.first_ply_failure(common, LOADS, criterion=criterion).load_factor \
        != first.load_factor
    # The other analyses as the named laminate's.
    last_a = quarven.last_ply_failure(built, LOADS, criterion=criterion)
    last_b = quarven.last_ply_failure(named, LOADS, criterion=criterion)
    assert list(map(bits, last_a.factors)) == list(map(bits, last_b.factors))
    env_a = quarven.envelope(built, "Nxx", "Nxy", criterion=criterion).axis_factors
    env_b = quarven.envelope(named, "Nxx", "Nxy", criterion=criterion).axis_factors
    assert [bits(f) for f in env_a.values()] == [bits(f) for f in env_b.values()]
    # A laminate's materials keep them, numbered or named.
    for laminate in (built, named):
        again = quarven.Laminate("[0/45:2/-45:2/90]s", laminate.materials)
        assert (bits(quarven.first_ply_failure(again, LOADS, criterion=criterion).load_factor)
                == bits(first.load_factor))


def test_a_keyword_overrides_a_library_materials_own_parameter(tmp_path, example_materials):
    path, glass, built, named = hybrids(tmp_path, example_materials)
    assert glass.criterion_parameters == pytest.approx(
        {"eps1t": 0.019, "eps1c": 0.0095, "eps2t": 0.0024, "eps2c": 0.0072, "gamma12": 0.016,
         "transverse_shear_strength": 41, "p_plus": 0.27, "p_minus": 0.22,
         "tsai_wu_f12": -0.4})
    table = quarven.analyse_table(
        {"layup": [HYBRID], "criterion": ["puck"], "Nxx": [LOADS[0]], "Nyy": [LOADS[1]],
         "Nxy": [LOADS[2]], "p_minus": [0.35]}, example_materials, library=str(path))
    given = quarven.first_ply_failure(built, LOADS, criterion="puck", p_minus=0.35)
    assert bits(given.load_factor) == bits(table["load_factor"][0])
    own = quarven.first_ply_failure(built, LOADS, criterion="puck")
    assert given.load_factor != own.load_factor
    # Where the parameters cannot go, the user is told.
    with pytest.raises(ValueError, match=r"^materials: material 2 has its library's own "
                                         r"criterion parameters"):
        quarven.analyse_table({"layup": ["[0/90:2]s"]}, [example_materials[0], glass])
    with pytest.warns(UserWarning, match=r"material 1's own criterion parameters are left out"):
        quarven.write_materials([glass], str(tmp_path / "PROPERTY"))
