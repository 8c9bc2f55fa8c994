# The status text of every outcome, the same through every way into the
# module: single analyses, and tables given as lists, numpy arrays, pandas
# data frames and CSV files of either dialect.
import csv

import numpy as np
import pytest

import quarven
from conftest import EXAMPLES, run_batch, write_table

COLUMNS = ["layup", "criterion", "Nxx", "Nyy", "stress_free_temperature", "service_temperature",
           "envelope", "name"]
HOT = {"stress_free_temperature": "500", "service_temperature": "-200"}

# Each row with its status, written out in full.
ROWS = [
    ({"layup": "[0/±22.5/90]s", "Nxx": "1", "Nyy": "0.5"}, "ok"),
    ({"layup": "[0/90]s"}, "no failure"),
    ({"layup": "[0/90]s", "Nxx": "0", "Nyy": "0"}, "no failure"),
    ({"layup": "[0/90]s", "Nxx": "1", **HOT}, "fails without load"),
    ({"layup": "[0/90]s", "envelope": "Nxx-Nyy", "name": "plane"}, "ok"),
    ({"layup": "[0/90]s", "envelope": "Nxx-Nyy", "name": "hot", **HOT}, "fails without load"),
    ({"layup": "[0/90]s", "criterion": "hoffman", "Nxx": "1"},
     "error: criterion: 'hoffman' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"),
    ({"layup": "[0/9x]s", "Nxx": "1"}, "error: layup: not a number: '9x' at character 4"),
]
STATUSES = [status for _, status in ROWS]


def column(name):
    return [row.get(name, "") for row, _ in ROWS]


def numbers(name):
    """A numeric column: NaN for an empty cell, as pandas reads it."""
    return np.array([float(text) if text else np.nan for text in column(name)])


@pytest.fixture
def folder(tmp_path, monkeypatch):
    for name in ("PROPERTY", "FSTRS.DAT"):
        (tmp_path / name).write_bytes((EXAMPLES / name).read_bytes())
    monkeypatch.chdir(tmp_path)
    return tmp_path


def test_quarven_batch_gives_each_outcome_its_status(folder):
    batch = run_batch(folder, [row for row, _ in ROWS], columns=COLUMNS)
    assert [row["status"] for row in batch] == STATUSES


def texts():
    return {name: column(name) for name in COLUMNS}


def arrays():
    """Numbers as numpy arrays (a missing load zero, a missing temperature None)."""
    table = {name: np.array(column(name)) for name in ("layup", "criterion", "envelope", "name")}
    for name in ("Nxx", "Nyy"):
        table[name] = np.nan_to_num(numbers(name))
    for name in ("stress_free_temperature", "service_temperature"):
        table[name] = [None if np.isnan(value) else value for value in numbers(name)]
    return table


def frame_of_texts():
    return pytest.importorskip("pandas").DataFrame(texts())


def frame_of_numbers():
    """As pandas reads a CSV file: numeric columns float64, missing cells NaN."""
    pandas = pytest.importorskip("pandas")
    table = {name: [text or None for text in column(name)]
             for name in ("layup", "criterion", "envelope", "name")}
    table.update({name: numbers(name) for name in ("Nxx", "Nyy", "stress_free_temperature",
                                                   "service_temperature")})
    return pandas.DataFrame(table)


def csv_file(delimiter):
    def write(folder):
        rows = [{name: value.replace(".", ",") if delimiter == ";" else value
                 for name, value in row.items()} for row, _ in ROWS]
        with open(folder / "table.csv", "w", newline="") as out:
            writer = csv.writer(out, delimiter=delimiter, lineterminator="\r\n")
            writer.writerow(COLUMNS)
            writer.writerows([row.get(name, "") for name in COLUMNS] for row in rows)
        return folder / "table.csv"
    return write


@pytest.mark.parametrize("table", [
    lambda folder: texts(),
    lambda folder: arrays(),
    lambda folder: frame_of_texts(),
    lambda folder: frame_of_numbers(),
    csv_file(","),
    csv_file(";"),
], ids=["texts", "arrays", "data-frame-of-texts", "data-frame-of-numbers", "csv-comma",
        "csv-semicolon"])
@pytest.mark.parametrize("threads", [1, 3])
def test_analyse_table_gives_each_outcome_its_status(folder, table, threads):
    results = quarven.analyse_table(table(folder), quarven.read_materials("PROPERTY"),
                                    threads=threads)
    assert list(results["status"]) == STATUSES


def test_single_analyses_give_each_outcome_its_status(folder):
    materials = quarven.read_materials("PROPERTY")
    for row, status in ROWS:
        conditions = dict(stress_free_temperature=row.get("stress_free_temperature") or 0,
                          service_temperature=row.get("service_temperature") or None,
                          criterion=row.get("criterion") or "tsai-wu")
        try:
            laminate = quarven.Laminate(row["layup"], materials)
            if row.get("envelope"):
                result = quarven.envelope(laminate, *row["envelope"].split("-"), **conditions)
            else:
                loads = [row.get("Nxx") or 0, row.get("Nyy") or 0, 0, 0, 0, 0]
                result = quarven.first_ply_failure(laminate, loads, **conditions)
        except ValueError as error:
            assert f"error: {error}" == status, row
            continue
        assert result.status == status, row


def test_a_row_never_overwrites_an_earlier_rows_envelope_file(example_materials, tmp_path):
    table = {"layup": ["[0/90]s", "[0/45/-45/90]s", "[0/90]s"],
             "envelope": ["Nxx-Nyy"] * 3, "name": ["a", "a", "b"]}
    folder = tmp_path / "env"
    folder.mkdir()
    results = quarven.analyse_table(table, example_materials, envelopes=str(folder))
    assert list(results["status"]) == [
        "ok", "error: name: 'a' is the name of row 1 too: its file a.txt is kept", "ok"]
    alone = tmp_path / "alone"
    alone.mkdir()
    quarven.analyse_table({k: v[:1] for k, v in table.items()}, example_materials,
                          envelopes=str(alone))
    assert (folder / "a.txt").read_bytes() == (alone / "a.txt").read_bytes()


def test_a_misspelt_column_is_named_once(example_materials, tmp_path):
    table = {"layup": ["[90]s", "[90]s"], "Nxx": ["1", "1"], "criterion": ["puck", "puck"],
             "pplus": ["5", "5"], "remarks": ["a", "b"]}
    with pytest.warns(UserWarning) as caught:
        results = quarven.analyse_table(table, example_materials)
    assert [str(w.message) for w in caught] == [
        "the column 'pplus' is not read: did you mean 'p_plus'?"]
    default = quarven.analyse_table({"layup": ["[90]s"], "Nxx": ["1"], "criterion": ["puck"]},
                                    example_materials)
    assert list(results["load_factor"]) == [default["load_factor"][0]] * 2
    path = tmp_path / "table.csv"
    path.write_text("layup,Nxx,degredation\n[0/90]s,1,\n")
    with pytest.warns(UserWarning, match="'degredation' is not read: did you mean 'degradation'"):
        quarven.analyse_table(str(path), example_materials)
