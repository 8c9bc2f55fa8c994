# The plate buckling through the module: the call against quarven-batch bit
# for bit, the table columns, the errors.
import numpy as np
import pytest

import quarven
from conftest import bits, run_batch

PLATE_COLUMNS = ["layup", "Nxx", "Nyy", "Nxy", "plate_a", "plate_b", "buckling"]


def test_buckling_matches_quarven_batch_bit_for_bit(example_materials, tmp_path):
    quarven.write_materials(example_materials, str(tmp_path / "PROPERTY"),
                            str(tmp_path / "FSTRS.DAT"))
    rows = [
        {"layup": "[0/±45/90]s", "Nxx": "-1", "Nyy": "-0.125", "plate_a": "500",
         "plate_b": "125"},
        {"layup": "[45/-45]s", "Nxx": "-1", "plate_a": "200", "plate_b": "200",
         "buckling": "ritz"},
        {"layup": "[45/-45]s", "Nxy": "1", "plate_a": "200", "plate_b": "200",
         "buckling": "ritz"},
        {"layup": "[0/90]s", "Nxx": "1", "plate_a": "100", "plate_b": "100"},
        {"layup": "[45/-45]s", "Nxx": "-1", "plate_a": "200", "plate_b": "200",
         "buckling": "orthotropic"},
        {"layup": "[45/-45]s", "Nxy": "1", "plate_a": "200", "plate_b": "200",
         "buckling": "orthotropic"},
        {"layup": "[0/90]s", "Nxx": "-1", "plate_a": "100", "plate_b": "100"},
    ]
    batch = run_batch(tmp_path, rows, PLATE_COLUMNS)
    table = quarven.analyse_table({c: [r.get(c, "") for r in rows] for c in PLATE_COLUMNS},
                                  example_materials)
    for i, row in enumerate(rows):
        laminate = quarven.Laminate(row["layup"], example_materials)
        loads = [float(row.get(name, "") or 0) for name in ("Nxx", "Nyy", "Nxy")]
        got = quarven.buckling(laminate, row["plate_a"], row["plate_b"], loads,
                               method=row.get("buckling", "") or "auto")
        assert got.status == batch[i]["buckling_status"] == table["buckling_status"][i]
        if got.terms is None:
            assert batch[i]["buckling_terms"] == "" and table["buckling_terms"][i] == 0
        else:
            assert got.terms == int(batch[i]["buckling_terms"]) == table["buckling_terms"][i]
            assert bits(got.change) == bits(np.float32(batch[i]["buckling_change"]))
            assert bits(got.change) == bits(table["buckling_change"][i])
        if got.factor is not None:
            assert bits(got.factor) == bits(np.float32(batch[i]["buckling_factor"]))
            assert bits(got.factor) == bits(table["buckling_factor"][i])
            assert (got.m, got.n) == (int(batch[i]["buckling_m"]), int(batch[i]["buckling_n"]))
            assert (got.m, got.n) == (table["buckling_m"][i], table["buckling_n"][i])
        else:
            assert (got.factor, got.m, got.n) == (None, None, None)
            assert batch[i]["buckling_factor"] == ""
            assert np.isnan(table["buckling_factor"][i]) and table["buckling_m"][i] == 0


def test_the_closed_form_overstates_an_angle_ply_plate(example_materials):
    laminate = quarven.Laminate("[45/-45]s", example_materials)
    closed = quarven.buckling(laminate, 200, 200, {"Nxx": -1}, method="orthotropic")
    default = quarven.buckling(laminate, 200, 200, [-1, 0, 0, 0, 0, 0])
    ritz = quarven.buckling(laminate, 200, 200, [-1, 0, 0], method="ritz")
    tighter = quarven.buckling(laminate, 200, 200, np.array([-1.0, 0, 0]), tolerance=0.001)
    assert closed.method == "orthotropic" and default.method == "auto"
    assert closed.status == "approximate: D16, D26, Nxy left out"
    assert closed.terms is None and closed.change is None
    assert default.status == "ok" and bits(default.factor) == bits(ritz.factor)
    assert closed.factor > 1.2 * default.factor
    assert default.change <= 0.005 and tighter.change <= 0.001
    assert tighter.factor < default.factor and tighter.terms > default.terms
    assert repr(closed) == ("<quarven.Buckling: factor 0.9877689, m 1, n 1, "
                            "approximate: D16, D26, Nxy left out>")


@pytest.mark.parametrize("terms", [1, 12, 32])
def test_terms_up_to_their_limit(example_materials, terms):
    # The first series takes at least `terms` along each side: at the limit
    # the factor converges as well.
    laminate = quarven.Laminate("[45/-45]s", example_materials)
    got = quarven.buckling(laminate, 200, 200, [-1, 0, 0], terms=terms)
    assert got.status == "ok" and got.terms >= terms * terms
    assert 0.7532 < got.factor < 0.7532 * 1.005


def test_tables_without_a_plate_column_keep_their_columns(example_materials):
    table = quarven.analyse_table({"layup": ["[0/90]s"], "Nxx": [1.0]}, example_materials)
    assert "buckling_factor" not in table
    with_plate = quarven.analyse_table(
        {"layup": ["[0/90]s", "[0/90]s"], "Nxx": [-1.0, -1.0], "plate_a": [100.0, 100.0],
         "plate_b": [100.0, None]}, example_materials)
    assert list(with_plate["buckling_status"]) == ["ok", ""]
    assert with_plate["status"][1] == "error: plate_b: missing (plate_a is given)"


@pytest.mark.parametrize("call, message", [
    (lambda l: quarven.buckling(l, 0, 100, [-1, 0, 0]), "a: not a positive length"),
    (lambda l: quarven.buckling(l, 100, "x", [-1, 0, 0]), "b: not a number"),
    (lambda l: quarven.buckling(l, 100, 100, [-1, 0]),
     "loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy"),
    (lambda l: quarven.buckling(l, 100, 100, [-1, 0, 0], method="euler"),
     "method: 'euler' is not auto, ritz or orthotropic"),
    (lambda l: quarven.buckling(l, 100, 100, [-1, 0, 0], method="ritz", terms=0),
     "terms: from 1 to 32"),
    (lambda l: quarven.buckling(l, 100, 100, [-1, 0, 0], terms=33), "terms: from 1 to 32"),
    (lambda l: quarven.buckling(l, 100, 100, [-1, 0, 0], tolerance=0),
     "tolerance: from 1e-6 to below 1"),
])
def test_bad_arguments_raise_value_error(example_materials, call, message):
    laminate = quarven.Laminate("[0/90]s", example_materials)
    with pytest.raises(ValueError) as raised:
        call(laminate)
    assert str(raised.value) == message
