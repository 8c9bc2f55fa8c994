# Random problems through the module against quarven-batch on the same table
# (every figure bit for bit) and against the console program (its result
# files byte for byte).
import csv
import random

import numpy as np
import pytest

import quarven
from conftest import (EXAMPLES, INPUT_COLUMNS, REAL_COLUMNS, bits, run_batch, run_console,
                      text_bits, write_material_files)

CRITERIA = ["max-stress", "tsai-hill", "tsai-wu", "1", "2", "3", "Tsai-Wu", ""]
RESULTANTS = ["Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"]


def decimal(rng, low, high, digits=5):
    return f"{rng.uniform(low, high):.{digits}g}"


def random_materials(rng):
    """Each material as texts: its nine properties E11 .. thickness, its five strengths."""
    materials = []
    for _ in range(rng.randint(1, 3)):
        strengths = [decimal(rng, 800, 2500), decimal(rng, 600, 2000), decimal(rng, 20, 80),
                     decimal(rng, 100, 300), decimal(rng, 40, 120)]
        materials.append((
            [decimal(rng, 40000, 250000), decimal(rng, 5000, 20000), decimal(rng, 0.2, 0.35),
             decimal(rng, 3000, 8000), decimal(rng, -1e-6, 1e-6), decimal(rng, 1e-5, 4e-5),
             decimal(rng, 0, 0.01), decimal(rng, 0.001, 0.01), decimal(rng, 0.1, 0.3)],
            strengths))
    return materials


def random_angle(rng):
    return rng.choice(["0", "90", "45", "30", "60", "15", "22.5", "-30", "75.5"])


def random_item(rng, materials, depth=0):
    angle = random_angle(rng).lstrip("-")
    item = rng.choice([random_angle(rng), "±" + angle, "+-" + angle, "∓" + angle, "-+" + angle,
                       random_angle(rng) + "_2"])
    if depth < 1 and rng.random() < 0.2:
        inner = "/".join(random_item(rng, materials, depth + 1) for _ in range(rng.randint(1, 2)))
        item = "(" + inner + ")" + rng.choice(["_2", "s", "2s", ""])
    if materials > 1 and rng.random() < 0.3:
        item += f":{rng.randint(1, materials)}"
    return item


def random_code(rng, materials):
    plies = "/".join(random_item(rng, materials) for _ in range(rng.randint(1, 4)))
    form = rng.choice(["[{}]s", "[{}]", "{}", "[{}]2s", "[{}]_2", "[ {} ]s"])
    return form.format(plies)


def random_row(rng, materials, number):
    row = {"layup": random_code(rng, materials), "criterion": rng.choice(CRITERIA),
           "stress_free_temperature": rng.choice(["", "120", "177", decimal(rng, 20, 200)]),
           "service_temperature": rng.choice(["", "21", decimal(rng, -50, 100)]),
           "moisture": rng.choice(["", "0", "0.5", decimal(rng, 0, 1.5)])}
    if rng.random() < 0.25:
        first, second = rng.sample(RESULTANTS, 2)
        row["envelope"] = f"{first}-{second}"
        row["name"] = f"e{number}"
    else:
        for name in RESULTANTS:
            row[name] = rng.choice(["", "0", decimal(rng, -100, 100), decimal(rng, -10, 10, 3)])
        if all(row[name] in ("", "0") for name in RESULTANTS):
            row["Nxx"] = "1"
    return row


@pytest.fixture(scope="module")
def study(tmp_path_factory):
    """A random table of laminates, the module's materials and quarven-batch's answer.

    The material files quarven-batch reads are written by the test, and the
    module is given the same materials through its constructors: a field
    that either puts in the wrong place gives other figures."""
    folder = tmp_path_factory.mktemp("study")
    rng = random.Random(19)
    texts = random_materials(rng)
    write_material_files(folder, texts)
    materials = [quarven.Material(*properties, quarven.Strengths(*strengths))
                 for properties, strengths in texts]
    rows = [random_row(rng, len(materials), i) for i in range(1, 201)]
    rows.append({"layup": "[0/±45/9x]s"})  # errors take part too
    rows.append({"layup": "[0/90]s", "criterion": "hoffman", "Nxx": "1"})
    rows.append({"layup": "[0/90]s", "Nxx": "nan"})
    rows.append({"layup": "[0/90:7]s", "Nxx": "1"})
    batch = run_batch(folder, rows)
    return folder, rows, materials, batch


def assert_same_as_batch(results, batch):
    for name in REAL_COLUMNS:
        got = [None if np.isnan(v) else bits(v) for v in results[name]]
        assert got == [text_bits(r[name]) for r in batch], name
        assert results[name].dtype == np.float32
    assert list(results["critical_ply"]) == [int(r["critical_ply"] or 0) for r in batch]
    for name in ("failure_mode", "envelope_file", "status"):
        assert list(results[name]) == [r[name] for r in batch], name


def test_materials_written_by_the_module_read_back_as_given(study, tmp_path):
    folder, rows, given, batch = study
    quarven.write_materials(given, str(tmp_path / "PROPERTY"), str(tmp_path / "FSTRS.DAT"))
    read = quarven.read_materials(str(tmp_path / "PROPERTY"), str(tmp_path / "FSTRS.DAT"))
    assert len(read) == len(given)
    for a, b in zip(read, given):
        for name in ("E11", "E22", "nu12", "G12", "alpha11", "alpha22", "beta11", "beta22",
                     "thickness"):
            assert bits(getattr(a, name)) == bits(getattr(b, name)), name
        for name in ("sig11_tension", "sig11_compression", "sig22_tension",
                     "sig22_compression", "sig12"):
            assert bits(getattr(a.strengths, name)) == bits(getattr(b.strengths, name)), name


def test_table_of_texts_gives_the_batch_figures(study, monkeypatch):
    folder, rows, materials, batch = study
    monkeypatch.chdir(folder)
    table = {name: [row.get(name, "") for row in rows] for name in INPUT_COLUMNS}
    for threads in (1, 2, 3):
        assert_same_as_batch(quarven.analyse_table(table, materials, threads=threads), batch)


def test_csv_file_gives_the_batch_figures(study, monkeypatch):
    folder, rows, materials, batch = study
    monkeypatch.chdir(folder)
    assert_same_as_batch(quarven.analyse_table(folder / "table.csv", materials), batch)
    assert_same_as_batch(quarven.analyse_table(str(folder / "table.csv"), materials), batch)


def test_spreadsheet_csv_file_gives_the_batch_figures(study, monkeypatch, tmp_path):
    """Semicolons between fields and decimal commas, recognised from the header or named."""
    folder, rows, materials, batch = study
    monkeypatch.chdir(folder)
    spreadsheet = [{name: value.replace(".", ",") for name, value in row.items()} for row in rows]
    with open(tmp_path / "table.csv", "w", newline="") as out:
        writer = csv.writer(out, delimiter=";", lineterminator="\r\n")
        writer.writerow(INPUT_COLUMNS)
        for row in spreadsheet:
            writer.writerow([row.get(c, "") for c in INPUT_COLUMNS])
    assert_same_as_batch(quarven.analyse_table(tmp_path / "table.csv", materials), batch)
    assert_same_as_batch(
        quarven.analyse_table(tmp_path / "table.csv", materials, csv_format="semicolon"), batch)
    # The comma table named as such; the semicolon one read with commas is one column.
    assert_same_as_batch(
        quarven.analyse_table(folder / "table.csv", materials, csv_format="comma"), batch)
    with pytest.raises(ValueError, match="no 'layup' column in the header"):
        quarven.analyse_table(tmp_path / "table.csv", materials, csv_format="comma")
    with pytest.raises(ValueError, match="csv_format: comma or semicolon, not 'tab'"):
        quarven.analyse_table(tmp_path / "table.csv", materials, csv_format="tab")


def test_csv_file_longer_than_its_first_rows_foretell(example_materials, tmp_path):
    """Long first rows, then many short ones: the result columns grow as the rows come."""
    rng = np.random.default_rng(7)
    loads = rng.uniform(-100, 100, 30000).astype(np.float32)
    rows = [{"layup": "[0/±45/90]s", "Nxx": repr(float(load)),
             "note": "x" * 500 if i < 5000 else ""} for i, load in enumerate(loads)]
    for name in ("PROPERTY", "FSTRS.DAT"):
        (tmp_path / name).write_bytes((EXAMPLES / name).read_bytes())
    batch = run_batch(tmp_path, rows, columns=["layup", "Nxx", "note"])
    assert_same_as_batch(quarven.analyse_table(tmp_path / "table.csv", example_materials), batch)


def test_pandas_data_frames_give_the_batch_figures(study, monkeypatch):
    """A table read by pandas, texts kept or numbers parsed, missing cells NaN."""
    pandas = pytest.importorskip("pandas")
    folder, rows, materials, batch = study
    monkeypatch.chdir(folder)
    for empty_is_nan in (True, False):
        # Empty cells arrive as NaN, or as empty texts; "nan" stays a text.
        texts = pandas.read_csv(folder / "table.csv", dtype=str, keep_default_na=False,
                                na_values=[""] if empty_is_nan else [])
        assert texts["envelope"].isna().any() == empty_is_nan
        assert_same_as_batch(quarven.analyse_table(texts, materials, threads=2), batch)
    # Numbers as float64 that round back to the row's float, missing ones NaN.
    numbers = pandas.DataFrame({name: [row.get(name) or None for row in rows]
                                for name in ("layup", "criterion", "envelope", "name")})
    for name in RESULTANTS + ["stress_free_temperature", "service_temperature", "moisture"]:
        numbers[name] = [float(np.float32(row[name])) if row.get(name) not in (None, "", "nan")
                         else (float("nan") if row.get(name) != "nan" else "nan") for row in rows]
    assert numbers["Nyy"].isna().any()
    assert_same_as_batch(quarven.analyse_table(numbers, materials, threads=2), batch)


def test_numeric_columns_give_the_figures_of_their_texts(study, monkeypatch):
    folder, rows, materials, batch = study
    monkeypatch.chdir(folder)
    table = {name: [row.get(name, "") for row in rows]
             for name in ("layup", "criterion", "envelope", "name")}
    # A float32 value given as a float64 number rounds back to itself; a
    # missing load is zero, a missing temperature or moisture an empty cell.
    for name in RESULTANTS:
        table[name] = np.array([float(np.float32(row.get(name) or 0)) for row in rows])
    for name in ("stress_free_temperature", "service_temperature", "moisture"):
        table[name] = [float(np.float32(row[name])) if row.get(name) else None for row in rows]
    table["Nxx"] = list(table["Nxx"])
    table["Nxx"][-2] = "nan"  # text and numbers mix in one column
    assert_same_as_batch(quarven.analyse_table(table, materials, threads=2), batch)


def conditions(row):
    stress_free = row.get("stress_free_temperature", "")
    service = row.get("service_temperature", "")
    return dict(stress_free_temperature=stress_free or service or 0,
                service_temperature=service or None,
                moisture=row.get("moisture", "") or 0,
                criterion=row.get("criterion", "") or "tsai-wu")


def test_each_row_through_the_calls_gives_the_batch_figures(study):
    folder, rows, materials, batch = study
    for row, expected in zip(rows, batch):
        try:
            laminate = quarven.Laminate(row["layup"], materials)
            if row.get("envelope"):
                first, second = row["envelope"].split("-")
                result = quarven.envelope(laminate, first, second, **conditions(row))
                got = {"status": result.status, **result.axis_factors}
                if result.status == "ok":
                    with open(folder / f"{row['name']}.txt", "rb") as f:
                        batch_file = f.read()
                    result.write(str(folder / "module.txt"))
                    assert (folder / "module.txt").read_bytes() == batch_file
            else:
                loads = [row.get(name, "") or 0 for name in RESULTANTS]
                result = quarven.first_ply_failure(laminate, loads, **conditions(row))
                got = {"status": result.status, "load_factor": result.load_factor,
                       "critical_ply": result.critical_ply or "",
                       "failure_mode": result.failure_mode or ""}
                if result.status == "ok":
                    got.update(zip([n + "_fail" for n in RESULTANTS], result.failure_loads))
            constants = laminate.engineering_constants
            got.update({name: constants[name] for name in ("Ex", "Ey", "Gxy", "nuxy")})
        except ValueError as error:
            assert expected["status"] == f"error: {error}", row
            continue
        for name, value in got.items():
            if name in REAL_COLUMNS:
                assert (None if value is None else bits(value)) == text_bits(expected[name]), \
                    (row, name)
            elif name in ("status", "failure_mode"):
                assert value == expected[name], (row, name)
            elif name == "critical_ply":
                assert str(value) == expected[name], row


def console_conditions(row):
    c = conditions(row)
    stress_free = str(c["stress_free_temperature"])
    service = str(c["service_temperature"] or stress_free)
    criterion = {"max-stress": 1, "tsai-hill": 2, "tsai-wu": 3}.get(c["criterion"].lower(),
                                                                     c["criterion"])
    return f"{stress_free}\n{service}\n{c['moisture']}\nS\n{criterion}\n\n"


def test_reports_and_envelope_files_equal_the_console_programs(study, tmp_path):
    folder, rows, materials, batch = study
    for name in ("PROPERTY", "FSTRS.DAT"):
        (tmp_path / name).write_bytes((folder / name).read_bytes())
    given = [r for r, b in zip(rows, batch) if b["status"] == "ok" and not r.get("envelope")]
    traced = [r for r, b in zip(rows, batch) if b["status"] == "ok" and r.get("envelope")]
    for row in given[:8] + traced[:4]:
        laminate = quarven.Laminate(row["layup"], materials)
        laminate.write(str(tmp_path / "LAMINATE"))
        if row.get("envelope"):
            first, second = row["envelope"].split("-")
            numbers = f"{RESULTANTS.index(first) + 1}\n{RESULTANTS.index(second) + 1}"
            run_console(tmp_path, "2\n" + "S\n" * 6 + numbers + "\n" + console_conditions(row))
            quarven.envelope(laminate, first, second, **conditions(row)).write(
                str(tmp_path / "module.txt"))
            expected = (tmp_path / "Envelop.txt").read_bytes()
        else:
            loads = [row.get(name, "") or "0" for name in RESULTANTS]
            run_console(tmp_path, "1\n" + "S\n" * 6 + " ".join(loads) + "\nS\n" +
                        console_conditions(row))
            quarven.first_ply_failure(laminate, loads, **conditions(row)).write_report(
                str(tmp_path / "module.txt"))
            expected = (tmp_path / "Answer.txt").read_bytes()
        assert (tmp_path / "module.txt").read_bytes() == expected, row
