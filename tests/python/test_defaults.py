# Each keyword left out is the default its help text names: the call without
# it gives, bit for bit, what the call with the default written out gives,
# on inputs where another value would give something else. None for a
# criterion parameter keeps its default.
import numpy as np
import pytest

import quarven

NXX = [1, 0, 0, 0, 0, 0]
# Unbalanced: its bending-twisting coupling slows the Ritz series.
LAYUP = "[30/30]s"


def figures(result):
    """What a result says, as bytes and plain values that compare exactly."""
    if isinstance(result, quarven.FirstPlyFailure):
        return (result.status, result.load_factor, result.critical_ply, result.failure_mode,
                result.midplane_strains.tobytes())
    if isinstance(result, quarven.Envelope):
        return (result.status, result.points.tobytes(), result.plies.tobytes())
    if isinstance(result, quarven.LastPlyFailure):
        return (result.status, result.factors.tobytes(), result.plies.tobytes(),
                result.modes, result.strains_after.tobytes())
    return (result.status, result.factor, result.m, result.n, result.terms, result.change)


@pytest.mark.parametrize("call, written", [
    (lambda l: quarven.first_ply_failure(l, NXX),
     lambda l: quarven.first_ply_failure(l, NXX, stress_free_temperature=0,
                                         service_temperature=None, moisture=0,
                                         criterion="tsai-wu")),
    (lambda l: quarven.envelope(l, "Nxx", "Nxy"),
     lambda l: quarven.envelope(l, "Nxx", "Nxy", stress_free_temperature=0,
                                service_temperature=None, moisture=0, criterion="tsai-wu")),
    (lambda l: quarven.last_ply_failure(l, NXX),
     lambda l: quarven.last_ply_failure(l, NXX, stress_free_temperature=0,
                                        service_temperature=None, moisture=0,
                                        criterion="tsai-wu", degradation=1e-6)),
    # The service temperature alone: the stress-free one, no change.
    (lambda l: quarven.last_ply_failure(l, NXX, stress_free_temperature=120),
     lambda l: quarven.last_ply_failure(l, NXX, stress_free_temperature=120,
                                        service_temperature=120)),
    # A Ritz solution of an unbalanced laminate, which a tolerance of 0.01
    # stops at 144 terms and 0.005 at 324.
    (lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0]),
     lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0], method="auto", terms=8,
                                tolerance=0.005)),
    (lambda l: quarven.first_ply_failure(l, NXX, criterion="puck", p_plus=None, p_minus=None),
     lambda l: quarven.first_ply_failure(l, NXX, criterion="puck")),
    (lambda l: quarven.last_ply_failure(l, NXX, criterion="max-strain", eps1t=None),
     lambda l: quarven.last_ply_failure(l, NXX, criterion="max-strain")),
])
def test_a_default_left_out_is_the_default_written(example_materials, call, written):
    laminate = quarven.Laminate(LAYUP, example_materials)
    assert figures(call(laminate)) == figures(written(laminate))


@pytest.mark.parametrize("call, other", [
    # Each default above differs from its neighbours here, so that the
    # comparisons above see a wrong one.
    (lambda l: quarven.last_ply_failure(l, NXX),
     lambda l: quarven.last_ply_failure(l, NXX, criterion="tsai-hill")),
    (lambda l: quarven.last_ply_failure(l, NXX),
     lambda l: quarven.last_ply_failure(l, NXX, degradation=1e-3)),
    (lambda l: quarven.first_ply_failure(l, NXX),
     lambda l: quarven.first_ply_failure(l, NXX, moisture=0.5)),
    (lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0]),
     lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0], tolerance=0.01)),
    (lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0]),
     lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0], tolerance=0.0025)),
    (lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0]),
     lambda l: quarven.buckling(l, 200, 200, [-1, 0, 0], terms=10)),
])
def test_the_defaults_are_seen(example_materials, call, other):
    laminate = quarven.Laminate(LAYUP, example_materials)
    assert figures(call(laminate)) != figures(other(laminate))
