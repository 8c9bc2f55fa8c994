"""First-ply failure of fibre-reinforced laminates by classical lamination theory.

See help(quarven._quarven) or docs/python.md for the whole module.
"""

from ._quarven import (  # noqa: F401
    Buckling,
    Envelope,
    FirstPlyFailure,
    Laminate,
    LastPlyFailure,
    Material,
    Materials,
    Strengths,
    __doc__,
    __version__,
    analyse_table,
    buckling,
    envelope,
    first_ply_failure,
    last_ply_failure,
    material,
    read_library,
    read_materials,
    write_materials,
)

__all__ = [
    "Buckling",
    "Envelope",
    "FirstPlyFailure",
    "Laminate",
    "LastPlyFailure",
    "Material",
    "Materials",
    "Strengths",
    "analyse_table",
    "buckling",
    "envelope",
    "first_ply_failure",
    "last_ply_failure",
    "material",
    "read_library",
    "read_materials",
    "write_materials",
]
