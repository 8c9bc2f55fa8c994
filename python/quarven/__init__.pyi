# Types of the quarven module, for editors and type checkers. Units: moduli
# and strengths in one stress unit (e.g. MPa), thicknesses in one length unit
# (e.g. mm), Nxx/Nyy/Nxy in force per width (N/mm), Mxx/Myy/Mxy in moment per
# width (N mm/mm), temperatures in degrees, moisture in percent.
import os
from typing import Any, Dict, Iterator, List, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

Number = Union[float, int, str, np.floating, np.integer]
Criterion = Union[str, int]

__version__: str

class Strengths:
    """Failure strengths of a ply material (stress units; compressions as positive magnitudes)."""
    def __init__(
        self,
        sig11_tension: Number,
        sig11_compression: Number,
        sig22_tension: Number,
        sig22_compression: Number,
        sig12: Number,
    ) -> None: ...
    @property
    def sig11_tension(self) -> float: ...
    @property
    def sig11_compression(self) -> float: ...
    @property
    def sig22_tension(self) -> float: ...
    @property
    def sig22_compression(self) -> float: ...
    @property
    def sig12(self) -> float: ...

class Material:
    """A ply material: moduli (stress units), nu12, expansions per degree and per percent
    moisture, ply thickness (length units), and its strengths."""
    def __init__(
        self,
        E11: Number,
        E22: Number,
        nu12: Number,
        G12: Number,
        alpha11: Number,
        alpha22: Number,
        beta11: Number,
        beta22: Number,
        thickness: Number,
        strengths: Optional[Strengths] = None,
    ) -> None: ...
    @property
    def E11(self) -> float: ...
    @property
    def E22(self) -> float: ...
    @property
    def nu12(self) -> float: ...
    @property
    def G12(self) -> float: ...
    @property
    def alpha11(self) -> float: ...
    @property
    def alpha22(self) -> float: ...
    @property
    def beta11(self) -> float: ...
    @property
    def beta22(self) -> float: ...
    @property
    def thickness(self) -> float: ...
    @property
    def strengths(self) -> Optional[Strengths]: ...
    @property
    def criterion_parameters(self) -> Optional[Dict[str, float]]:
        """A library material's own criterion parameters by keyword name; None for one
        made in code."""
        ...

class Materials:
    """The materials of a laminate, numbered from 1 (at most 5)."""
    def __init__(self, materials: Sequence[Material]) -> None: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int) -> Material: ...
    def __iter__(self) -> Iterator[Material]: ...
    @property
    def source(self) -> str: ...

MaterialsLike = Union[Materials, Sequence[Material]]
PathLike = Union[str, os.PathLike]

def material(name: str, library: Optional[str] = None) -> Material:
    """A material library's material by name (the file's, then the shipped one's)."""

def read_library(path: str) -> Dict[str, Dict[str, Any]]:
    """Every material of a library file: name -> its properties as given."""

def read_materials(property_file: str, strengths_file: Optional[str] = None) -> Materials:
    """Reads PROPERTY and FSTRS.DAT (default: beside PROPERTY); ValueError naming file and line."""

def write_materials(
    materials: MaterialsLike, property_file: str, strengths_file: Optional[str] = None
) -> None:
    """Writes PROPERTY (and FSTRS.DAT when strengths_file is given) as the console does."""

class Laminate:
    """Plies from a laminate code ("[0/±45/90]s") or (material, angle in degrees) pairs."""
    def __init__(
        self, plies: Union[str, Sequence[Tuple[int, Number]]], materials: MaterialsLike
    ) -> None: ...
    @staticmethod
    def read(laminate_file: str, materials: MaterialsLike) -> "Laminate": ...
    def write(self, laminate_file: str) -> None: ...
    def __len__(self) -> int: ...
    @property
    def plies(self) -> list[Tuple[int, float]]: ...
    @property
    def materials(self) -> Materials: ...
    @property
    def thickness(self) -> float:
        """Total thickness, length units."""
    @property
    def abd(self) -> npt.NDArray[np.float32]:
        """6x6 [A B; B D]."""
    @property
    def abd_inverse(self) -> npt.NDArray[np.float32]: ...
    @property
    def engineering_constants(self) -> dict[str, float]:
        """Ex, Ey, Gxy (stress units) and nuxy, as quarven-batch."""
    @property
    def q(self) -> npt.NDArray[np.float32]:
        """(plies, 3, 3) reduced stiffness of each ply's material, fibre axes."""
    @property
    def qbar(self) -> npt.NDArray[np.float32]:
        """(plies, 3, 3) reduced stiffness of each ply, laminate axes."""

class FirstPlyFailure:
    @property
    def status(self) -> str:
        """"ok", "no failure" or "fails without load"."""
    @property
    def load_factor(self) -> Optional[float]: ...
    @property
    def critical_ply(self) -> Optional[int]:
        """From 1, as the report numbers plies."""
    @property
    def failure_mode(self) -> Optional[str]:
        """"FIBER", "MATRIX", "SHEAR" (maximum stress and strain), "FIBER-TENSION",
        "FIBER-COMPRESSION", "MATRIX-TENSION", "MATRIX-COMPRESSION" (Hashin),
        "IFF-A", "IFF-B", "IFF-C" (Puck) or None."""
    @property
    def failure_loads(self) -> npt.NDArray[np.float32]:
        """Nxx, Nyy, Nxy, Mxx, Myy, Mxy at failure."""
    @property
    def midplane_strains(self) -> npt.NDArray[np.float32]:
        """EPSxx, EPSyy, GAMxy."""
    @property
    def curvatures(self) -> npt.NDArray[np.float32]:
        """kxx, kyy, kxy (1 / length units)."""
    @property
    def stresses_12(self) -> npt.NDArray[np.float32]:
        """(plies, 2 faces, 3): sig11, sig22, tau12 at failure; face 0 nearer z = -h/2."""
    @property
    def stresses_xy(self) -> npt.NDArray[np.float32]:
        """(plies, 2 faces, 3): sigxx, sigyy, tauxy at failure."""
    def write_report(self, path: str = "Answer.txt") -> None: ...

class LastPlyFailure:
    """The events of a last-ply failure analysis by ply discount, in order."""
    @property
    def status(self) -> str:
        """"ok", "no failure" or "fails without load"."""
    @property
    def factors(self) -> npt.NDArray[np.float32]:
        """The load factor of each event, never decreasing."""
    @property
    def plies(self) -> npt.NDArray[np.int32]:
        """The failing ply of each event, from 1."""
    @property
    def faces(self) -> npt.NDArray[np.int32]:
        """Its face: 1 nearer z = -h/2, 2 the other."""
    @property
    def modes(self) -> List[str]:
        """The criterion's name of each event's mode, as failure_mode names it."""
    @property
    def discounts(self) -> List[str]:
        """"fiber" or "matrix": what each event discounts in its ply."""
    @property
    def collapse(self) -> npt.NDArray[np.bool_]:
        """True on the event whose discount made the laminate collapse."""
    @property
    def strains_before(self) -> npt.NDArray[np.float32]:
        """(events, 6): EPSxx, EPSyy, GAMxy, kxx, kyy, kxy just before each discount."""
    @property
    def strains_after(self) -> npt.NDArray[np.float32]:
        """(events, 6) just after it; NaN after a collapse by a singular [ABD]."""
    @property
    def first(self) -> Optional[float]:
        """The first-ply factor; None without an event."""
    @property
    def last(self) -> Optional[float]:
        """The last-ply factor; None without an event."""
    def __len__(self) -> int: ...

class Envelope:
    @property
    def status(self) -> str: ...
    @property
    def first(self) -> str: ...
    @property
    def second(self) -> str: ...
    @property
    def points(self) -> npt.NDArray[np.float32]:
        """(2001, 2): the two resultants at first-ply failure."""
    @property
    def plies(self) -> npt.NDArray[np.int32]: ...
    @property
    def modes(self) -> list[Optional[str]]: ...
    @property
    def axis_factors(self) -> dict[str, float]:
        """first_plus, first_minus, second_plus, second_minus."""
    def write(self, path: str = "Envelop.txt") -> None: ...

def first_ply_failure(
    laminate: Laminate,
    loads: Union[Sequence[Number], npt.ArrayLike, Mapping[str, Number]],
    stress_free_temperature: Number = 0,
    service_temperature: Optional[Number] = None,
    moisture: Number = 0,
    criterion: Criterion = "tsai-wu",
    *,
    eps1t: Optional[Number] = None,
    eps1c: Optional[Number] = None,
    eps2t: Optional[Number] = None,
    eps2c: Optional[Number] = None,
    gamma12: Optional[Number] = None,
    transverse_shear_strength: Optional[Number] = None,
    p_plus: Optional[Number] = None,
    p_minus: Optional[Number] = None,
    tsai_wu_f12: Optional[Number] = None,
) -> FirstPlyFailure:
    """Loads: Nxx, Nyy, Nxy (force/width), Mxx, Myy, Mxy (moment/width); temperatures in
    degrees (service None: no change); moisture change in percent; criterion
    "max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin" or "puck"; the
    criteria's parameters by keyword (None keeps the default)."""

def last_ply_failure(
    laminate: Laminate,
    loads: Union[Sequence[Number], npt.ArrayLike, Mapping[str, Number]],
    stress_free_temperature: Number = 0,
    service_temperature: Optional[Number] = None,
    moisture: Number = 0,
    criterion: Criterion = "tsai-wu",
    degradation: Number = 1e-6,
    *,
    eps1t: Optional[Number] = None,
    eps1c: Optional[Number] = None,
    eps2t: Optional[Number] = None,
    eps2c: Optional[Number] = None,
    gamma12: Optional[Number] = None,
    transverse_shear_strength: Optional[Number] = None,
    p_plus: Optional[Number] = None,
    p_minus: Optional[Number] = None,
    tsai_wu_f12: Optional[Number] = None,
) -> LastPlyFailure:
    """The arguments of first_ply_failure (the criteria's parameters by keyword
    included), and the degradation of a failed ply's stiffness (more than 0, at
    most 1)."""

def envelope(
    laminate: Laminate,
    first: str,
    second: str,
    stress_free_temperature: Number = 0,
    service_temperature: Optional[Number] = None,
    moisture: Number = 0,
    criterion: Criterion = "tsai-wu",
    *,
    eps1t: Optional[Number] = None,
    eps1c: Optional[Number] = None,
    eps2t: Optional[Number] = None,
    eps2c: Optional[Number] = None,
    gamma12: Optional[Number] = None,
    transverse_shear_strength: Optional[Number] = None,
    p_plus: Optional[Number] = None,
    p_minus: Optional[Number] = None,
    tsai_wu_f12: Optional[Number] = None,
) -> Envelope:
    """The 2001-point first-ply failure envelope in the plane of two resultants ("Nxx", "Myy")."""

class Buckling:
    @property
    def status(self) -> str:
        """"ok", "approximate: D16, D26, Nxy left out", "not converged",
        "not computed: the closed form leaves Nxy out" or "no buckling"."""
    @property
    def factor(self) -> Optional[float]:
        """The multiple of the loads at which the plate buckles; None without buckling."""
    @property
    def m(self) -> Optional[int]:
        """Half-waves of the mode along x (the side a)."""
    @property
    def n(self) -> Optional[int]:
        """Half-waves of the mode along y (the side b)."""
    @property
    def terms(self) -> Optional[int]:
        """The terms of the last Ritz series; None for the closed form."""
    @property
    def change(self) -> Optional[float]:
        """The Ritz factor's last relative change; None for the closed form."""
    @property
    def method(self) -> str: ...

def buckling(
    laminate: Laminate,
    a: Number,
    b: Number,
    loads: Union[Sequence[Number], npt.ArrayLike, Mapping[str, Number]],
    method: Literal["auto", "ritz", "orthotropic"] = "auto",
    terms: int = 8,
    tolerance: float = 0.005,
) -> Buckling:
    """The laminate as a plate simply supported on four edges, a along x and b along y,
    under lambda * (Nxx, Nyy, Nxy), compression negative: three values, six loads or a
    mapping by name. "auto": the closed form where exact, else "ritz": a Rayleigh-Ritz
    solution with D16, D26 and Nxy grown until its factor changes by at most
    `tolerance`; "orthotropic": the closed form without them (status "approximate")."""

def analyse_table(
    table: Union[Mapping[str, Sequence[object]], PathLike],
    materials: MaterialsLike,
    threads: Optional[int] = None,
    envelopes: Optional[str] = None,
    csv_format: Optional[Literal["comma", "semicolon"]] = None,
    library: Optional[str] = None,
) -> dict[str, np.ndarray]:
    """Every row as quarven-batch analyses it, on every core, rows in input order:
    float32 reals (NaN for an empty cell), critical_ply int32, str arrays for
    failure_mode, envelope_file, status; with a plate_a or plate_b column also
    buckling_factor (float32), buckling_m, buckling_n (int32), buckling_status (str),
    buckling_terms (int32) and buckling_change (float32)."""
