# Every argument with a range at, inside and outside its bounds: outside is
# refused with ValueError whose message begins with the argument's name, inside
# is used.
import pytest

import quarven

LOADS = [-1, 0, 0, 0, 0, 0]


def buckling(laminate, **keywords):
    arguments = {"a": 100, "b": 100}
    arguments.update(keywords)
    return quarven.buckling(laminate, loads=LOADS, **arguments)


def last_ply(laminate, criterion="tsai-wu", **keywords):
    return quarven.last_ply_failure(laminate, LOADS, criterion=criterion, **keywords)


@pytest.mark.parametrize("call, name", [
    # Each side of the plate more than 0.
    (lambda l: buckling(l, a=0.5), None),
    (lambda l: buckling(l, b=0.5), None),
    (lambda l: buckling(l, a=0), "a"),
    (lambda l: buckling(l, a=-100), "a"),
    (lambda l: buckling(l, b=0), "b"),
    (lambda l: buckling(l, b=-100), "b"),
    # The first Ritz series from 1 to 32 terms a side.
    (lambda l: buckling(l, method="ritz", terms=1), None),
    (lambda l: buckling(l, terms=32), None),
    (lambda l: buckling(l, method="ritz", terms=0), "terms"),
    (lambda l: buckling(l, terms=33), "terms"),
    # The tolerance from 1e-6 to below 1.
    (lambda l: buckling(l, tolerance=1e-6), None),
    (lambda l: buckling(l, tolerance=0.999), None),
    (lambda l: buckling(l, tolerance=9.9e-7), "tolerance"),
    (lambda l: buckling(l, tolerance=1), "tolerance"),
    (lambda l: buckling(l, tolerance=0), "tolerance"),
    # The degradation more than 0, at most 1.
    (lambda l: last_ply(l, degradation=1), None),
    (lambda l: last_ply(l, degradation=1e-30), None),
    (lambda l: last_ply(l, degradation=1.0000001), "degradation"),
    (lambda l: last_ply(l, degradation=0), "degradation"),
    (lambda l: last_ply(l, degradation=-1e-6), "degradation"),
    # Puck's p(+) from 0, p(-) above 0.
    (lambda l: last_ply(l, "puck", p_plus=0), None),
    (lambda l: last_ply(l, "puck", p_plus=-1e-6), "p_plus"),
    (lambda l: last_ply(l, "puck", p_minus=1e-6), None),
    (lambda l: last_ply(l, "puck", p_minus=0), "p_minus"),
    # Tsai-Wu's F12* strictly between -1 and 1.
    (lambda l: last_ply(l, tsai_wu_f12=0.999), None),
    (lambda l: last_ply(l, tsai_wu_f12=-0.999), None),
    (lambda l: last_ply(l, tsai_wu_f12=1), "tsai_wu_f12"),
    (lambda l: last_ply(l, tsai_wu_f12=-1), "tsai_wu_f12"),
    # A given strain allowable or transverse shear strength above 0.
    (lambda l: last_ply(l, "max-strain", eps1c=1e-3), None),
    (lambda l: last_ply(l, "max-strain", eps1c=-1e-3), "eps1c"),
    (lambda l: last_ply(l, "hashin", transverse_shear_strength=1e-3), None),
    (lambda l: last_ply(l, "hashin", transverse_shear_strength=-1), "transverse_shear_strength"),
])
def test_each_bound_at_inside_and_outside(example_materials, call, name):
    laminate = quarven.Laminate("[0/90]s", example_materials)
    if name is None:
        call(laminate)
        return
    with pytest.raises(ValueError) as raised:
        call(laminate)
    assert str(raised.value).startswith(name + ":"), str(raised.value)
