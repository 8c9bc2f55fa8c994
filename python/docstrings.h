// The help texts of the Python module: what help(quarven.x) shows.
#pragma once

namespace quarven::python::doc {

// Module-level help. Its paragraph on numbers restates what real_argument does: text goes straight
// to single precision, while Python and numpy numbers are rounded once. The two must be changed
// together.
inline constexpr const char* kModule =
    R"(First-ply failure of fibre-reinforced laminates by classical lamination theory.

Every number the module returns is the single-precision value the engine
computed: float32 arrays, or Python floats equal to them, the digits of
quarven-batch and of the console program's result files.

Numbers given as Python or numpy numbers are rounded once to single
precision; numbers given as text ("181000", "2.25e-5") are read as the
console reads a typed number, straight to single precision.

Units are the user's own but must agree: moduli and strengths in one
stress unit (e.g. MPa), thicknesses in one length unit (e.g. mm), force
resultants Nxx, Nyy, Nxy as stress times length (N/mm), moment resultants
Mxx, Myy, Mxy as stress times length squared (N mm/mm), temperatures in
degrees, moisture in percent.)";

// Help for Strengths: tension and compression along and across the fibres, plus in-plane shear.
// Compression strengths are given as positive magnitudes.
inline constexpr const char* kStrengths =
    R"(Strengths(sig11_tension, sig11_compression, sig22_tension, sig22_compression, sig12)

The failure strengths of a ply material, in stress units (e.g. MPa):
tension and compression along the fibres (1) and across them (2), and
in-plane shear. Compression strengths are positive magnitudes.)";

// Help for Material. `strengths` is documented as needed by the failure analyses, and both
// analyses here refuse a laminate without strengths before reading any other argument.
inline constexpr const char* kMaterial =
    R"(Material(E11, E22, nu12, G12, alpha11, alpha22, beta11, beta22, thickness, strengths=None)

A ply material, as one entry of the PROPERTY file.

E11, E22   Young's moduli along and across the fibres (stress units, e.g. MPa)
nu12       major Poisson ratio
G12        in-plane shear modulus (stress units)
alpha11, alpha22   thermal expansion along and across the fibres, per degree
beta11, beta22     moisture expansion along and across the fibres, per percent moisture
thickness  thickness of one ply (length units, e.g. mm)
strengths  a quarven.Strengths, needed by the failure analyses

criterion_parameters is None for a material made here (the analyses use
their common parameters); for a library's material (quarven.material), a
dict of its own by keyword name.)";

// Help for Materials. The numbering from 1 matches the 1-based material loop in fill_input.
inline constexpr const char* kMaterials = R"(Materials(materials)

The materials of a laminate, numbered from 1 in the order given (at most 5):
what read_materials returns; a list of quarven.Material is taken wherever
materials are asked for. `source` names the PROPERTY file in messages.)";

// Help for material(). Its last paragraph describes the override that fill_input applies: a
// parameter passed to an analysis replaces the library value for every material, and parameters
// not passed keep each material's own.
inline constexpr const char* kNamedMaterial =
    R"(material(name, library=None) -> Material

A material of a material library by its name ("IM7-8552"): looked up in the
library file when given, then in the library shipped with the program.
ValueError when neither has it, or when it lacks the ply thickness or a
strength an analysis needs. It carries the library's criterion parameters
(Puck's p_plus and p_minus, the strain allowables, ST, F12*; the defaults
where the library gives none), shown by its criterion_parameters: every
analysis of a laminate built from it uses them where it is given none, as
quarven-batch does for a name in a laminate code. A parameter given to the
analysis overrides them, for every material. analyse_table refuses such a
material whose parameters are not the defaults (name it in the layup or
material column instead); write_materials warns that they are left out.)";

// Help for read_library. Properties are kept as the file gives them, with None for empty fields,
// plus the two extra keys "units" and "source".
inline constexpr const char* kReadLibrary =
    R"(read_library(path) -> dict

The materials of a material library file: name -> dict of every property as
the file gives it (None where it is empty), with "units" ("MPa mm" or
"psi in") and "source". ValueError naming the file, the line and the field
of what the file cannot hold.)";

// Help for read_materials. The example shows the file:line prefix that the reader's errors carry;
// by default the strengths file is looked for beside the property file.
inline constexpr const char* kReadMaterials =
    R"(read_materials(property_file, strengths_file=None) -> Materials

Reads the materials from a PROPERTY file and their strengths from a
FSTRS.DAT file (by default the FSTRS.DAT beside the PROPERTY file), with
the program's own reader. A file that cannot be used raises ValueError
naming the file and line: "PROPERTY:3: not a number, ...".)";

// Help for write_materials. A strengths file is written only when a path for it is given.
inline constexpr const char* kWriteMaterials =
    R"(write_materials(materials, property_file, strengths_file=None)

Writes the materials as a PROPERTY file and, when strengths_file is given,
their strengths as a FSTRS.DAT file, byte for byte as the console program
writes them.)";

// Help for Laminate. Ply 1 is at z = -h/2, the same ordering that face 0 of a first-ply-failure
// result's stress arrays follows. Named materials are numbered after the listed ones.
inline constexpr const char* kLaminate =
    R"(Laminate(plies, materials=None, *, library=None, units=None)

A laminate: its plies from a laminate code as quarven-batch reads it
("[0/±45/90]s", "[0/90_2:2]s", "(0/90)_2:2", "[0/45:E-glass-LY556]s") or
from a list of (material number, angle in degrees) pairs from ply 1, the
face at z = -h/2; materials as read_materials returns them or a list of
quarven.Material (None when the code names every ply's material).

A material's name in the code is looked up in the library file, then in
the shipped library; each such material keeps its own criterion
parameters where an analysis is given none. Its plies take the numbers
after the numbered materials (material_names lists the names in that
order). Names of materials in the two unit systems need units, "MPa mm"
or "psi in", the system of the loads to which they are converted.

Properties: plies ((material, angle) pairs), thickness (length units),
abd (6x6 float32: [A B; B D]), abd_inverse, engineering_constants
(Ex, Ey, Gxy in stress units and nuxy, as quarven-batch gives them),
q (reduced stiffness of each ply's material, plies x 3 x 3) and qbar (the
same in laminate axes). A bad code raises ValueError with the message of
quarven-batch ("layup: ...").)";

// Help for Laminate.read. Errors name the file and line, like read_materials.
inline constexpr const char* kLaminateRead = R"(Laminate.read(laminate_file, materials) -> Laminate

Reads the plies of a LAMINATE file (the console program's), errors as
ValueError naming file and line.)";

// Help for Laminate.write, the counterpart of Laminate.read.
inline constexpr const char* kLaminateWrite = R"(write(laminate_file)

Writes the plies as a LAMINATE file, as the console program writes it.)";

// Help for the first-ply-failure result. The stress layout it gives, plies then two faces then
// three components, is the order in which first_ply_failure fills stress_12 and stress_xy, so both
// must change together.
inline constexpr const char* kFirstPlyFailure =
    R"(The first-ply failure of a laminate under given loads.

status            "ok", "no failure" or "fails without load", as quarven-batch
load_factor       the factor on the loads at first-ply failure (None unless "ok")
critical_ply      the ply that fails first, from 1 as the report numbers plies (None unless "ok")
failure_mode      "FIBER", "MATRIX" or "SHEAR" (maximum stress and strain),
                  "FIBER-TENSION", "FIBER-COMPRESSION", "MATRIX-TENSION" or
                  "MATRIX-COMPRESSION" (Hashin), "FIBER-TENSION", "FIBER-COMPRESSION",
                  "IFF-A", "IFF-B" or "IFF-C" (Puck), else None
failure_loads     the six resultants at failure: load_factor times the loads (float32)
midplane_strains  EPSxx, EPSyy, GAMxy at first-ply failure (float32)
curvatures        kxx, kyy, kxy at first-ply failure (1 / length units)
stresses_12       ply stresses in fibre axes at failure: (plies, 2 faces, 3) float32;
                  face 0 is the ply's face nearer z = -h/2; sig11, sig22, tau12
stresses_xy       the same in laminate axes: sigxx, sigyy, tauxy)";

// Help for write_report, which solves the kept inputs again to rebuild the report instead of
// storing it.
inline constexpr const char* kWriteReport = R"(write_report(path="Answer.txt")

Writes the console program's results report ("Answer.txt") for this
problem, byte for byte.)";

// Help for first_ply_failure's call. Its defaults follow conditions_argument and loads_argument.
// None for service_temperature means the stress-free temperature, and None for a parameter keeps
// its default. loads may be six values or a dict naming some of them.
inline constexpr const char* kFirstPlyFailureCall =
    R"(first_ply_failure(laminate, loads, stress_free_temperature=0, service_temperature=None, moisture=0, criterion="tsai-wu", **parameters) -> FirstPlyFailure

laminate                 a quarven.Laminate whose materials have strengths
loads                    the unit loads Nxx, Nyy, Nxy (force per width, e.g. N/mm) and
                         Mxx, Myy, Mxy (moment per width, e.g. N mm/mm): six numbers, or a
                         dict of some of them by name
stress_free_temperature  degrees; the laminate is free of stress at this temperature
service_temperature      degrees; None for the stress-free temperature (no change)
moisture                 moisture change, percent
criterion                "max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin" or
                         "puck" (or 1 to 6)
eps1t, eps1c, eps2t, eps2c, gamma12
                         maximum strain: the strain allowables (compression as positive
                         magnitudes); None derives each from the strength and modulus
transverse_shear_strength  Hashin: ST; None for half the transverse compressive strength
p_plus, p_minus          Puck: the inclination parameters (default 0.35 and 0.30)
tsai_wu_f12              Tsai-Wu: the normalised interaction term F12*, -1 < F12* < 1
                         (default -0.5)

A library's material (a name in the laminate code, or quarven.material) keeps
its own parameters where none is given; one given applies to every material.

Bad input raises ValueError with the message quarven-batch gives.)";

// Help for the envelope result: points, the critical ply and mode of each point, the axis factors
// and the status.
inline constexpr const char* kEnvelope =
    R"(The first-ply failure envelope in the plane of two resultants.

first, second  the resultants of the plane ("Nxx", "Myy", ...)
points         2001 x 2 float32: the two resultants at first-ply failure along the envelope
plies          the critical ply of each point (from 1)
modes          each point's failure mode as FirstPlyFailure.failure_mode gives it, or None
axis_factors   the load factors along the plane's axes: first_plus, first_minus,
               second_plus, second_minus (quarven-batch's columns; None when a
               ply fails without load)
status         "ok" or "fails without load")";

// Help for Envelope.write, which writes the problem envelope already solved, without solving it
// again.
inline constexpr const char* kEnvelopeWrite = R"(write(path="Envelop.txt")

Writes the console program's envelope file ("Envelop.txt"), byte for byte.)";

// Help for envelope's call. "Two different resultants" is the rule envelope checks after reading
// first and second: the same resultant in any spelling is a ValueError.
inline constexpr const char* kEnvelopeCall =
    R"(envelope(laminate, first, second, stress_free_temperature=0, service_temperature=None, moisture=0, criterion="tsai-wu", **parameters) -> Envelope

laminate                 a quarven.Laminate whose materials have strengths
first, second            two different resultants: "Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"
stress_free_temperature  degrees
service_temperature      degrees; None for the stress-free temperature
moisture                 moisture change, percent
criterion                "max-stress", "tsai-hill", "tsai-wu", "max-strain", "hashin" or
                         "puck" (or 1 to 6)
eps1t, eps1c, eps2t, eps2c, gamma12
                         maximum strain: the strain allowables (compression as positive
                         magnitudes); None derives each from the strength and modulus
transverse_shear_strength  Hashin: ST; None for half the transverse compressive strength
p_plus, p_minus          Puck: the inclination parameters (default 0.35 and 0.30)
tsai_wu_f12              Tsai-Wu: the normalised interaction term F12*, -1 < F12* < 1
                         (default -0.5)

A library's material keeps its own parameters where none is given.)";

// Help for analyse_table. Rows run on several threads with the GIL released, and results come back
// in input order. A library material whose own parameters differ from the defaults is refused
// here.
inline constexpr const char* kAnalyseTable =
    R"(analyse_table(table, materials, threads=None, envelopes=None, csv_format=None,
              library=None) -> dict

Analyses every row of a table exactly as quarven-batch does, on `threads`
threads (default: every core) with the GIL released; results in input order.

table      a mapping of column name to a sequence of values (a dict of lists or
           numpy arrays, a pandas DataFrame), or the path of a CSV file; the
           columns of quarven-batch: layup (required), criterion, Nxx, Nyy, Nxy,
           Mxx, Myy, Mxy, stress_free_temperature, service_temperature, moisture,
           envelope (e.g. "Nxx-Nyy"), name, plate_a, plate_b, buckling, analysis,
           degradation, and the criteria's parameters eps1t, eps1c, eps2t, eps2c,
           gamma12, transverse_shear_strength, p_plus, p_minus, tsai_wu_f12.
           Numbers are rounded once to single
           precision, texts read as the console reads them, None is an empty cell;
           in a pandas DataFrame a missing value (NaN, None, NA) is an empty
           cell too (pandas.read_csv(path, dtype=str, keep_default_na=False)
           keeps a CSV's numbers as texts, each then read straight to single
           precision).
materials  as read_materials returns them, or a list of quarven.Material
           (not a library's with parameters of its own: name it instead)
envelopes  the folder of the envelope rows' files (default: the working folder)
csv_format for a CSV file: "comma" (decimal points) or "semicolon" (decimal
           commas, as spreadsheets in many languages save); by default a
           header line with semicolons and no comma means "semicolon", as in
           quarven-batch
library    a material library file: names in the layup codes (":IM7-8552")
           and the material column are looked up there, then in the
           shipped library, as quarven-batch --materials does

Returns a dict of quarven-batch's result columns: float32 arrays for the
reals (NaN where quarven-batch leaves the cell empty), critical_ply as
int32 (0 for none), failure_mode, envelope_file and status as arrays of str.
A row that cannot be analysed has status "error: ..." as in quarven-batch.
A table with a plate_a or plate_b column also gives buckling_factor
(float32), buckling_m, buckling_n (int32, 0 for none), buckling_status
(str: as Buckling.status, or "" for a row without a plate or in error),
buckling_terms (int32, 0 but for a Ritz solution) and buckling_change
(float32, NaN but for a Ritz solution).)";

// Help for the buckling result. It lists each status text, and says which fields are None unless a
// Ritz solution was used.
inline constexpr const char* kBuckling =
    R"(The buckling of a laminate as a simply supported plate: status "ok",
"approximate: D16, D26, Nxy left out" (the closed form named where it is not
exact: it may overstate), "not converged" (the Ritz factor of the largest
series), "not computed: the closed form leaves Nxy out" or "no buckling";
factor (None without one), the multiple of the loads at which the plate
buckles; m, n the half-waves of its mode along x and y; terms and change
(None but for a Ritz solution) the terms of its last series and the last
relative change of its factor.)";

// Help for buckling's call. terms is documented as 1 to 32 and tolerance as 1e-6 to below 1. The
// moments among six given loads are unused.
inline constexpr const char* kBucklingCall =
    R"(buckling(laminate, a, b, loads, method="auto", terms=8, tolerance=0.005) -> Buckling

The buckling factor of the laminate as a rectangular plate simply supported
on all four edges, of length a along x and width b along y (the unit of the
ply thicknesses), under the in-plane loads (Nxx, Nyy, Nxy), compression
negative: three values, the six loads of first_ply_failure (moments unused)
or a mapping by name. The plate bends with the laminate's [D], or with the
reduced D* = D - B A^-1 B when [B] is not zero.

method     "auto": the closed form where it is exact (D16 = D26 = 0, Nxy =
           0), the Ritz solution otherwise; "ritz": a Rayleigh-Ritz solution
           with D16, D26 and Nxy, its series grown until the factor settles;
           "orthotropic": the closed form, D16, D26 and Nxy taken as zero
           (status "approximate" where they are not)
terms      the fewest terms along each side of the first Ritz series (1 to
           32); it also takes twice the closed form's half-waves and four
tolerance  converged when the factor changes by at most this fraction from
           one series to the next (1e-6 to below 1))";

}  // namespace quarven::python::doc
