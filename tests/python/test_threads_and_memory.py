# analyse_table from several Python threads at once, and over a million rows
# without its memory growing from one call to the next.
import resource
import threading

import numpy as np

import quarven


def table(rows, angle):
    rng = np.random.default_rng(angle)
    return {"layup": [f"[0/±{angle}/90]s", f"[{angle}/-{angle}]2s", "[0/90]s"] * (rows // 3),
            "Nxx": rng.uniform(-100, 100, rows // 3 * 3),
            "Nxy": rng.uniform(-50, 50, rows // 3 * 3),
            "criterion": ["max-stress", "tsai-hill", "tsai-wu"] * (rows // 3),
            "stress_free_temperature": np.full(rows // 3 * 3, 120.0),
            "service_temperature": np.full(rows // 3 * 3, 21.0)}


def same(a, b):
    assert a.keys() == b.keys()
    for name in a:
        if a[name].dtype == np.float32:
            assert np.array_equal(a[name].view(np.uint32), b[name].view(np.uint32)), name
        else:
            assert list(a[name]) == list(b[name]), name


def test_two_python_threads_get_the_results_of_one_after_the_other(example_materials):
    tables = [table(30000, 45), table(30000, 30)]
    alone = [quarven.analyse_table(t, example_materials, threads=2) for t in tables]
    together = [None, None]

    def run(i):
        together[i] = quarven.analyse_table(tables[i], example_materials, threads=2)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        same(a, b)


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * resource.getpagesize()


def test_a_million_rows_without_memory_growth(example_materials):
    rows = 1_000_000
    big = {"layup": np.full(rows, "[0/90]", dtype=object),
           "Nxx": np.random.default_rng(1).uniform(-100, 100, rows)}
    before = resident_bytes()
    first = quarven.analyse_table(big, example_materials)
    assert len(first["status"]) == rows
    assert set(first["status"]) == {"ok"}
    result_bytes = sum(a.nbytes for a in first.values())
    del first
    after_first = resident_bytes()
    again = quarven.analyse_table(big, example_materials)
    del again
    # the results are given back, nothing is kept from one call to the next
    assert resident_bytes() - after_first < 16 << 20
    assert after_first - before < result_bytes + (16 << 20)
