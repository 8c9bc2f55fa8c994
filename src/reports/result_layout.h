// The texts of the two result files that their writers write and the
// picture command reads back: titles, headings, labels and rules, each
// spelled here once.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quarven::layout {

// ---- Answer.txt: the report of a first-ply-failure run --------------------

inline constexpr std::string_view kReportTitle = "               ***PROGRAMA QUARVEN*****";
// Label of the ply count, followed by I3.
inline constexpr std::string_view kPlyCountLabel = "     NUMERO TOTAL DE LAMINAS = ";
// Label of the load factor, followed by E11.3.
inline constexpr std::string_view kLoadFactorLabel = "    SE INCREMENTARAN EN UN FACTOR DE ";
// Heading of a row of six resultants (E10.3, 1X each): the thermal and
// moisture resultants and the failure loads.
inline constexpr std::string_view kResultantColumns =
    "      Nxx       Nyy       Nxy        Mxx       Myy       Mxy";
// Label of the failing ply, followed by I2.
inline constexpr std::string_view kCriticalPlyLabel =
    "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO ";
// Headings of the two stress tables.
inline constexpr std::string_view kLaminateAxesColumns =
    " LAM NO   Z-COORD       SIGxx         SIGyy         TAUxy";
inline constexpr std::string_view kPlyAxesColumns =
    " LAM NO   Z-COORD        SIG11         SIG22        TAU12";
// The rule before every ply of a stress table and after the last.
inline constexpr std::string_view kRule =
    "--------------------------------------------------------------";

// ---- Envelop.txt: the failure envelope ------------------------------------

inline constexpr std::string_view kEnvelopeTitle = "          **PROGRAMA QUARVEN***";
inline constexpr std::string_view kEnvelopeSubject =
    " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL";
// The line naming the criterion, index 1 maximum stress, 2 Tsai-Hill,
// 3 Tsai-Wu, 4 maximum strain, 5 Hashin, 6 Puck.
inline constexpr std::array<std::string_view, 7> kCriterionLines = {
    "",
    "      CRITERIO DE TENSION MAXIMA",
    "      CRITERIO DE FALLO DE TSAI-HILL",
    "      CRITERIO DE FALLO DE TSAI-WU",
    "      CRITERIO DE DEFORMACION MAXIMA",
    "      CRITERIO DE FALLO DE HASHIN",
    "      CRITERIO DE FALLO DE PUCK"};
// Labels of the stress-free and service temperatures, the temperature
// change (each followed by F6.1 and " GRADOS") and the moisture change
// (followed by F4.2 and "%").
inline constexpr std::array<std::string_view, 4> kConditionLabels = {
    "  TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES = ",
    "  TEMPERATURA DE SERVICIO = ", "  VARIACION DE TEMPERATURA = ",
    "  VARIACION DEL CONTENIDO DE HUMEDAD = "};

// The two heading records above the points; the second names the two
// resultants of the plane (three characters each). Under a criterion that
// names modes (maximum stress, maximum strain, Hashin, Puck) a column of
// failure types follows the ply.
inline std::string envelope_heading_1(bool with_modes) {
  return std::string(35, ' ') + (with_modes ? "FAILED  FAILURE" : "FAILED");
}
inline std::string envelope_heading_2(std::string_view first_label, std::string_view second_label,
                                      bool with_modes) {
  return "        " + std::string(first_label) + "             " + std::string(second_label) +
         "        LAMINA" + (with_modes ? "    TIPO" : "");
}

}  // namespace quarven::layout
