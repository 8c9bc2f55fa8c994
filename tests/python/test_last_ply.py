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
    # Without an analysis column the table has no last-ply columns.
    plain = quarven.analyse_table({"layup": ["[0/90]s"], "Nxx": ["1"]}, example_materials)
    assert "last_ply_factor" not in plain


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
