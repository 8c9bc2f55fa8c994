"""Times the Python module against quarven-batch on the same tables.

  make python-bench            (or: PYTHONPATH=build/python QUARVEN_BUILD=build python3 bench/python_bench.py)

Rows per second of analyse_table (from the CSV file, and from numpy columns)
and of quarven-batch on the same table and thread count, for 8-ply and
60-ply laminates; and the time of one first_ply_failure call against a row
of analyse_table holding the same analysis.
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time

import numpy as np

import quarven

ROOT = pathlib.Path(__file__).resolve().parents[1]
BUILD = pathlib.Path(os.environ.get("QUARVEN_BUILD", ROOT / "build"))
THREADS = int(os.environ.get("QUARVEN_THREADS", os.cpu_count() or 1))
CODES = {8: "[0/±45/90]s", 60: "[0/±45/90/0/90/±30/0/±60/0/90/±45]2s"}


def best(seconds_of, repeats=3):
    return min(seconds_of() for _ in range(repeats))


def bench_rows(plies, rows, folder, materials):
    code = CODES[plies]
    rng = np.random.default_rng(plies)
    nxx = rng.uniform(-100, 100, rows).astype(np.float32)
    nxy = rng.uniform(-50, 50, rows).astype(np.float32)
    table = folder / f"table{plies}.csv"
    with open(table, "w") as out:
        out.write("layup,Nxx,Nxy,stress_free_temperature,service_temperature,moisture\r\n")
        for a, b in zip(nxx, nxy):
            out.write(f'"{code}",{a},{b},120,21,0.5\r\n')
    batch = [str(BUILD / "quarven-batch"), "-j", str(THREADS), "--property",
             str(ROOT / "examples/PROPERTY"), "--strengths", str(ROOT / "examples/FSTRS.DAT"),
             "-o", str(folder / "out.csv"), str(table)]

    def run_batch():
        start = time.perf_counter()
        subprocess.run(batch, check=True)
        return time.perf_counter() - start

    def run_csv():
        start = time.perf_counter()
        quarven.analyse_table(table, materials, threads=THREADS)
        return time.perf_counter() - start

    columns = {"layup": [code] * rows, "Nxx": nxx, "Nxy": nxy,
               "stress_free_temperature": np.full(rows, 120.0),
               "service_temperature": np.full(rows, 21.0), "moisture": np.full(rows, 0.5)}

    def run_columns():
        start = time.perf_counter()
        quarven.analyse_table(columns, materials, threads=THREADS)
        return time.perf_counter() - start

    batch_rate = rows / best(run_batch)
    csv_rate = rows / best(run_csv)
    columns_rate = rows / best(run_columns)
    print(f"{plies:2d} plies, {rows} rows, {THREADS} threads: quarven-batch {batch_rate:,.0f} rows/s; "
          f"analyse_table CSV {csv_rate:,.0f} rows/s ({100 * csv_rate / batch_rate:.0f} %), "
          f"columns {columns_rate:,.0f} rows/s ({100 * columns_rate / batch_rate:.0f} %)")


def bench_call(materials):
    """first_ply_failure's time a call against the same analysis without a call
    of its own: the rows of one analyse_table call on one thread, the same
    laminate, loads, temperatures and moisture in every row."""
    code = CODES[8]
    laminate = quarven.Laminate(code, materials)
    loads = [1.0, 0.0, 0.5, 0.0, 0.0, 0.0]
    calls = 100000
    rows = {"layup": [code] * calls, "Nxx": np.full(calls, loads[0]),
            "Nxy": np.full(calls, loads[2]), "stress_free_temperature": np.full(calls, 120.0),
            "service_temperature": np.full(calls, 21.0), "moisture": np.full(calls, 0.5)}
    per_call, per_row = [], []
    for _ in range(5):
        start = time.perf_counter()
        for _ in range(calls):
            quarven.first_ply_failure(laminate, loads, 120, 21, 0.5)
        per_call.append((time.perf_counter() - start) / calls)
        start = time.perf_counter()
        quarven.analyse_table(rows, materials, threads=1)
        per_row.append((time.perf_counter() - start) / calls)
    per_call, per_row = min(per_call), min(per_row)
    print(f"first_ply_failure, 8 plies: {per_call * 1e6:.2f} us a call, a row of analyse_table "
          f"(one thread, its layup read each row) {per_row * 1e6:.2f} us: "
          f"difference {(per_call - per_row) * 1e6:.2f} us a call")


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
    materials = quarven.read_materials(str(ROOT / "examples/PROPERTY"),
                                       str(ROOT / "examples/FSTRS.DAT"))
    with tempfile.TemporaryDirectory() as folder:
        bench_rows(8, rows, pathlib.Path(folder), materials)
        bench_rows(60, rows // 5, pathlib.Path(folder), materials)
    bench_call(materials)


if __name__ == "__main__":
    main()
