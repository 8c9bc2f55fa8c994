# The criteria beyond the console's three and their parameters: the keywords
# of the calls and the columns of analyse_table give quarven-batch's results
# bit for bit; bad parameters raise ValueError naming them.
import shutil

import pytest

import quarven
from conftest import EXAMPLES, bits, run_batch, text_bits

LAYUP = "[0/±45/90]s"
PARAMETER_COLUMNS = ["eps1t", "eps2c", "gamma12", "transverse_shear_strength", "p_plus",
                     "p_minus", "tsai_wu_f12"]
COLUMNS = ["layup", "criterion", "Nxx", "Nxy", "stress_free_temperature",
           "service_temperature", "moisture"] + PARAMETER_COLUMNS
ROWS = [
    {"criterion": "max-strain"},
    {"criterion": "max-strain", "eps1t": "0.004", "gamma12": "0.02"},
    {"criterion": "hashin"},
    {"criterion": "hashin", "transverse_shear_strength": "60"},
    {"criterion": "puck"},
    {"criterion": "puck", "p_plus": "0.3", "p_minus": "0.25"},
    {"criterion": "tsai-wu", "tsai_wu_f12": "0"},
    {"criterion": "6", "eps2c": "0.01"},
]


def full(row):
    return {"layup": LAYUP, "Nxx": "1", "Nxy": "0.3", "stress_free_temperature": "120",
            "service_temperature": "21", "moisture": "0.5", **row}


def test_keywords_and_columns_give_the_batch_results(tmp_path, example_materials):
    for name in ("PROPERTY", "FSTRS.DAT"):
        shutil.copy(EXAMPLES / name, tmp_path / name)
    rows = [full(r) for r in ROWS]
    batch = run_batch(tmp_path, rows, COLUMNS)
    laminate = quarven.Laminate(LAYUP, example_materials)
    table = quarven.analyse_table({c: [r.get(c) or None for r in rows] for c in COLUMNS},
                                  example_materials)
    modes = set()
    for i, (row, out) in enumerate(zip(rows, batch)):
        assert out["status"] == "ok", out
        keywords = {c: float(row[c]) for c in PARAMETER_COLUMNS if row.get(c)}
        r = quarven.first_ply_failure(laminate, [1, 0, 0.3, 0, 0, 0], 120, 21, 0.5,
                                      criterion=row["criterion"], **keywords)
        assert bits(r.load_factor) == text_bits(out["load_factor"])
        assert (r.failure_mode or "") == out["failure_mode"]
        assert bits(table["load_factor"][i]) == text_bits(out["load_factor"])
        assert table["failure_mode"][i] == out["failure_mode"]
        modes.add(out["failure_mode"])
    assert len(modes) > 2


def test_envelope_modes_under_puck(example_materials):
    laminate = quarven.Laminate(LAYUP, example_materials)
    e = quarven.envelope(laminate, "Nxx", "Nyy", 120, 21, 0.5, criterion="puck", p_minus=0.25)
    assert set(e.modes) <= {"FIBER-TENSION", "FIBER-COMPRESSION", "IFF-A", "IFF-B", "IFF-C"}
    assert "IFF-A" in e.modes


@pytest.mark.parametrize("keywords, message", [
    ({"eps1t": 0}, "eps1t: not a positive number"),
    ({"transverse_shear_strength": -5}, "transverse_shear_strength: not a positive number"),
    ({"p_plus": -0.1}, "p_plus: below 0"),
    ({"p_minus": 0}, "p_minus: not above 0"),
    ({"tsai_wu_f12": 1}, "tsai_wu_f12: not between -1 and 1 (both excluded)"),
    ({"tsai_wu_f12": "x"}, "tsai_wu_f12: not a number"),
])
def test_bad_parameters_name_themselves(example_materials, keywords, message):
    laminate = quarven.Laminate(LAYUP, example_materials)
    with pytest.raises(ValueError) as error:
        quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0], criterion="puck", **keywords)
    assert str(error.value) == message


def test_an_unknown_keyword_is_a_type_error(example_materials):
    laminate = quarven.Laminate(LAYUP, example_materials)
    with pytest.raises(TypeError):
        quarven.first_ply_failure(laminate, [1, 0, 0, 0, 0, 0], p_minu=0.2)
