# Last-ply failure through the module: the events of one laminate, and the
# last-ply columns of a table, against quarven-batch bit for bit.
import numpy as np
import pytest

import quarven
from conftest import bits, run_batch


def test_the_events_of_a_cross_ply_laminate(example_materials):
    laminate = quarven.Laminate("[0/90]s", example_materials)
    first = quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="max-stress")
    lpf = quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="max-stress")
    assert lpf.status == "ok" and len(lpf) == 4
    assert list(lpf.plies) == [2, 3, 1, 4]
    assert lpf.modes == ["MATRIX", "MATRIX", "FIBER", "FIBER"]
    assert lpf.discounts == ["matrix", "matrix", "fiber", "fiber"]
    assert list(lpf.collapse) == [False, False, False, True]
    assert lpf.factors.dtype == np.float32 and np.all(np.diff(lpf.factors) >= 0)
    assert bits(lpf.first) == bits(first.load_factor)
    assert bits(lpf.last) == bits(lpf.factors[-1])
    assert lpf.strains_before.shape == lpf.strains_after.shape == (4, 6)
    assert np.array_equal(lpf.strains_before[0, :3], first.midplane_strains)
    # d = 1 discounts nothing: each ply fails where it would alone, twice
    # unless by its fibres.
    whole = quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="max-stress",
                                     degradation=1)
    assert not whole.collapse.any()
    # The default degradation is 1e-6: the same events to the bit as when
    # given, other strains after a discount with another.
    given = quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="max-stress",
                                     degradation=1e-6)
    assert np.array_equal(lpf.factors.view(np.uint32), given.factors.view(np.uint32))
    assert np.array_equal(lpf.strains_after.view(np.uint32),
                          given.strains_after.view(np.uint32))
    milder = quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="max-stress",
                                      degradation=1e-3)
    assert not np.array_equal(lpf.strains_after[0], milder.strains_after[0])


@pytest.mark.parametrize("criterion, matrix_modes", [
    ("hashin", ["MATRIX-COMPRESSION", "MATRIX-TENSION"]),
    ("puck", ["IFF-C", "IFF-A"]),
])
def test_events_keep_the_criterions_mode_and_give_the_discount_apart(example_materials,
                                                                      criterion, matrix_modes):
    # [0/90]s under Nxx = -1: the 0-degree plies fail in their fibres; once
    # ply 1's are gone the laminate bends and ply 3 fails on its face 2.
    laminate = quarven.Laminate("[0/90]s", example_materials)
    lpf = quarven.last_ply_failure(laminate, [-1, 0, 0, 0, 0, 0], criterion=criterion)
    first = quarven.first_ply_failure(laminate, [-1, 0, 0, 0, 0, 0], criterion=criterion)
    assert list(lpf.plies) == [1, 2, 4, 3]
    assert list(lpf.faces) == [1, 1, 1, 2]
    assert lpf.modes == ["FIBER-COMPRESSION", matrix_modes[0], "FIBER-COMPRESSION",
                         matrix_modes[1]]
    assert lpf.modes[0] == first.failure_mode
    assert lpf.discounts == ["fiber", "matrix", "fiber", "matrix"]


@pytest.mark.parametrize("criterion, keywords, loads", [
    ("puck", {"p_minus": 0.25, "p_plus": 0.3}, [0, -1, 0.3, 0, 0, 0]),
    ("max-strain", {"eps2t": 0.004}, [1, 0.5, 0, 0, 0, 0]),
    ("hashin", {"transverse_shear_strength": 60}, [0, -1, 0.3, 0, 0, 0]),
    ("tsai-wu", {"tsai_wu_f12": 0}, [1, 0.5, 0, 0, 0, 0]),
])
def test_the_criteria_keywords_reach_the_first_event(example_materials, criterion, keywords,
                                                      loads):
    laminate = quarven.Laminate("[0/45/-45/90]s", example_materials)
    first = quarven.first_ply_failure(laminate, loads, 120, 21, 0.5, criterion, **keywords)
    default = quarven.first_ply_failure(laminate, loads, 120, 21, 0.5, criterion)
    lpf = quarven.last_ply_failure(laminate, loads, 120, 21, 0.5, criterion, **keywords)
    assert bits(first.load_factor) != bits(default.load_factor)
    assert bits(lpf.first) == bits(first.load_factor)
    assert lpf.plies[0] == first.critical_ply


def test_refusals_and_a_laminate_that_fails_without_load(example_materials):
    laminate = quarven.Laminate("[0/90]s", example_materials)
    with pytest.raises(ValueError, match="degradation: the degradation must be more than 0"):
        quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], degradation=0)
    hot = quarven.last_ply_failure(laminate, [1, 0, 0, 0, 0, 0], 900, 20)
    assert hot.status == "fails without load" and len(hot) == 0 and hot.last is None


def test_analyse_table_gives_quarven_batchs_last_ply_columns(example_materials, tmp_path):
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    rows = [{"layup": "[0/±45/90]s", "criterion": c, "Nxx": "1", "Nyy": "0.2",
             "stress_free_temperature": "120", "service_temperature": "21", "moisture": "0.5",
             "analysis": a, "degradation": d}
            for c in ("1", "2", "3") for a, d in (("last-ply", ""), ("last-ply", "1e-3"),
                                                  ("first-ply", ""))]
    columns = list(rows[0])
    batch = run_batch(tmp_path, rows, columns)
    table = {k: [r[k] for r in rows] for k in columns}
    results = quarven.analyse_table(table, example_materials)
    for i, row in enumerate(batch):
        if row["last_ply_factor"]:
            assert bits(results["last_ply_factor"][i]) == bits(np.float32(row["last_ply_factor"]))
        else:
            assert np.isnan(results["last_ply_factor"][i])
        assert results["events"][i] == int(row["events"] or 0)
        assert results["event_sequence"][i] == row["event_sequence"]
        assert results["governing_check"][i] == row["governing_check"]
        assert bits(results["governing_factor"][i]) == bits(np.float32(row["governing_factor"]))
        assert bits(results["margin_of_safety"][i]) == bits(np.float32(row["margin_of_safety"]))
    # Without an analysis column the table has no last-ply columns.
    plain = quarven.analyse_table({"layup": ["[0/90]s"], "Nxx": ["1"]}, example_materials)
    assert "last_ply_factor" not in plain
    assert "governing_check" not in plain


CRITERIA = ("max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin", "puck")


def test_no_events_where_the_laminate_fails_without_load(example_materials):
    # Shear on a cross-ply with a moisture change: Tsai-Hill fails it without
    # load; under every criterion the last-ply analysis starts as the first-ply
    # analysis does, alone and as a table's row.
    laminate = quarven.Laminate("[0/90]s", example_materials)
    loads = [0, 0, 0.5, 0, 0, 0]
    table = {"layup": ["[0/90]s"] * 6, "Nxy": ["0.5"] * 6, "moisture": ["1.2"] * 6,
             "criterion": list(CRITERIA), "analysis": ["last-ply"] * 6}
    results = quarven.analyse_table(table, example_materials)
    for i, criterion in enumerate(CRITERIA):
        first = quarven.first_ply_failure(laminate, loads, moisture=1.2, criterion=criterion)
        lpf = quarven.last_ply_failure(laminate, loads, moisture=1.2, criterion=criterion)
        assert lpf.status == first.status == results["status"][i], criterion
        if first.status == "fails without load":
            assert len(lpf) == 0 and results["events"][i] == 0, criterion
            assert np.isnan(results["last_ply_factor"][i])
        else:
            assert bits(lpf.first) == bits(first.load_factor), criterion
            assert results["events"][i] == len(lpf), criterion
    assert [r == "fails without load" for r in results["status"]].count(True) == 1



def test_analyse_table_gives_quarven_batchs_margins(example_materials, tmp_path):
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    rows = [{"layup": "[0/90]s", "criterion": c, "Nxx": n, "analysis": a, "plate_a": p,
             "plate_b": p, "required": r}
            for c, n, a, p, r in (("max-stress", "-1", "last-ply", "100", ""),
                                  ("hashin", "-1", "", "500", "2"),
                                  ("puck", "1", "last-ply", "", "1.5"),
                                  ("puck", "0", "", "", ""))]
    columns = list(rows[0])
    batch = run_batch(tmp_path, rows, columns)
    table = {k: [r[k] for r in rows] for k in columns}
    results = quarven.analyse_table(table, example_materials)
    assert list(results)[-3:] == ["governing_check", "governing_factor", "margin_of_safety"]
    assert list(results["governing_check"]) == ["buckling", "buckling", "first-ply", ""]
    for i, row in enumerate(batch):
        assert results["governing_check"][i] == row["governing_check"]
        for column in ("governing_factor", "margin_of_safety"):
            if row[column]:
                assert bits(results[column][i]) == bits(np.float32(row[column]))
            else:
                assert np.isnan(results[column][i])
    # The same required factor given as numbers.
    numbers = dict(table, required=[1.0, 2.0, 1.5, 1.0])
    again = quarven.analyse_table(numbers, example_materials)
    assert np.array_equal(again["margin_of_safety"].view(np.uint32),
                          results["margin_of_safety"].view(np.uint32))
