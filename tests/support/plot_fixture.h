// Helpers of the plot tests: result files built from their record layouts,
// and a small well-formedness check of the XML that the pictures are made of.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace quarven::plot::testing {

// The text with every line ended by CR LF, as the program writes its files.
inline std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A number in the exponent field Ew.d: 0.ddddE+xx, the 0 left out when the
// field is exactly wide enough.
inline std::string e_field(double value, int width, int digits) {
  std::string body = ".";
  bool negative = value < 0;
  if (value == 0) {
    body.append(size_t(digits), '0').append("E+00");
    negative = false;
  } else {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, std::fabs(value));
    std::string text = buffer;  // d.dddE+xx
    int exponent = std::stoi(text.substr(text.find('E') + 1)) + 1;
    std::string mantissa = text.substr(0, 1) + text.substr(2, size_t(digits - 1));
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    body.append(mantissa).append(buffer);
  }
  int room = width - int(body.size()) - (negative ? 1 : 0);
  std::string field(size_t(std::max(0, room - 1)), ' ');
  if (negative) field += '-';
  if (room > 0) field += '0';
  return field.append(body);
}

struct EnvelopeFixture {
  int criterion = 1;  // 1 maximum stress, 2 Tsai-Hill, 3 Tsai-Wu
  std::string first = "Nxx";
  std::string second = "Mxy";
  int points = 2001;
};

// The failing ply of point i (1-based) of the fixture envelope: ply 1 on the
// first stretch, then ply 3, then ply 2.
inline int fixture_ply(int i) {
  return i <= 700 ? 1 : i <= 1400 ? 3 : 2;
}
inline const char* fixture_failure(int i) {
  return i <= 500 ? "FIBER " : i <= 1200 ? "MATRIX" : "SHEAR ";
}

// An envelope file whose points lie on an ellipse 300 by 40 around the
// origin, in the order the program walks them.
inline std::string envelope_text(const EnvelopeFixture& f = {}) {
  static const char* kCriteria[] = {"      CRITERIO DE TENSION MAXIMA",
                                    "      CRITERIO DE FALLO DE TSAI-HILL",
                                    "      CRITERIO DE FALLO DE TSAI-WU"};
  bool max_stress = f.criterion == 1;
  std::string text = std::string("          **PROGRAMA QUARVEN***\n") +
                     " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL\n" +
                     kCriteria[f.criterion - 1] + "\n\n\n" +
                     "  TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES =  120.0 GRADOS\n"
                     "  TEMPERATURA DE SERVICIO =   20.0 GRADOS\n"
                     "  VARIACION DE TEMPERATURA = -100.0 GRADOS\n"
                     "  VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%\n\n\n" +
                     std::string(35, ' ') + (max_stress ? "FAILED  FAILURE\n" : "FAILED\n") +
                     "        " + f.first + "             " + f.second + "        LAMINA" +
                     (max_stress ? "    TIPO\n" : "\n");
  for (int i = 1; i <= f.points; ++i) {
    double angle = 2 * std::numbers::pi * (i - 1) / 2000.0;
    char ply[8];
    std::snprintf(ply, sizeof ply, "%2d", fixture_ply(i));
    text += "   " + e_field(300 * std::cos(angle), 13, 7) + "   " +
            e_field(40 * std::sin(angle), 13, 7) + "    " + ply;
    if (max_stress) text += std::string("     ") + fixture_failure(i);
    text += "\n";
  }
  return with_crlf(text);
}

// A report of a 3-ply laminate (plies 0/90/0 of one material, ply 2 fails
// first), as the program writes "Answer.txt".
inline std::string report_text() {
  return with_crlf(R"report(               ***PROGRAMA QUARVEN*****

           LAMINATE FIRST-PLY FAILURE
           CLASSICAL LAMINATION THEORY
              TEST REPORT

  ESTE PROGRAMA ESTUDIA EL FALLO POR ROTURA POR PRIMERA LAMINA
  DE UN LAMINADO DE VARIAS LAMINAS CON DIFERENTES ORIENTACIONES
  DE LAS FIBRAS EN CADA UNA DE ELLAS, BASANDOSE EN LA TEORIA
  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR



   THE   1 PROPIEDADES DE LOS MATERIALES INTRODUCIDAS

 MAT    E11        E22      NU12     G12
  1  0.181E+06  0.103E+05  0.28  0.717E+04

 MAT   ALP11     ALP22     BETA11    BETA22   ESPESOR 
  1  0.200E-07 0.225E-04 0.000E+00 0.600E+00  0.125000


 DESCRIPCION DEL LAMINADO:


     EL LAMINADO ES NO SIMETRICO
     NUMERO TOTAL DE LAMINAS =   3
     ESPESOR TOTAL DEL LAMINADO =  0.375000


     LAM    MAT                  ANGULO
     NO.    NO.    ESPESOR       FIBRAS
      1      1     0.125000       0.00
      2      1     0.125000      90.00
      3      1     0.125000       0.00


  CARGAS SOBRE EL LAMINADO:


   LAS SIGUIENTES CARGAS UNITARIAS FUERON DEFINIDAS:


     Nxx       Nyy       Nxy         Mxx       Myy       Mxy
 0.100E+01  0.500E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00

 TEMPERATURA (LAMINADO LIBRE DE TENSIONES) =   120.0
 TEMPERATURA DE SERVICIO =    20.0
 VARIACION DE TEMPERATURA =  -100.0

 VARIACION DEL CONTENIDO DE HUMEDAD =  0.5



  MATRICES DE RIGIDEZ:


   MATRIZ [Q] PARA EL MATERIAL NUMERO  1:

    0.181811E+06    0.289700E+04    0.000000E+00
    0.289700E+04    0.103460E+05    0.000000E+00
    0.000000E+00    0.000000E+00    0.717000E+04




   MATRIZ [QBAR] PARA LA LAMINA NUMERO  1:

    0.181811E+06    0.289700E+04    0.000000E+00
    0.289700E+04    0.103460E+05    0.000000E+00
    0.000000E+00    0.000000E+00    0.717000E+04

   MATRIZ [QBAR] PARA LA LAMINA NUMERO  2:

    0.103460E+05    0.289700E+04    0.000000E+00
    0.289700E+04    0.181811E+06    0.000000E+00
    0.000000E+00    0.000000E+00    0.717000E+04

   MATRIZ [QBAR] PARA LA LAMINA NUMERO  3:

    0.181811E+06    0.289700E+04    0.000000E+00
    0.289700E+04    0.103460E+05    0.000000E+00
    0.000000E+00    0.000000E+00    0.717000E+04




   MATRIZ [ABD] DEL LAMINADO:

 0.10000E+04  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.20010E+04  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.30020E+04  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.40030E+04  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.50040E+04  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.60050E+04

   MATRIZ [abd] DEL LAMINADO:

 0.10000E+04  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.20010E+04  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.30020E+04  0.00000E+00  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.40030E+04  0.00000E+00  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.50040E+04  0.00000E+00
 0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.60050E+04


    LAS FUERZAS Y MOMENTOS RESULTANTES DE ORIGEN TERMICO SON:

      Nxx       Nyy       Nxy        Mxx       Myy       Mxy
-0.105E+02 -0.122E+02  0.000E+00  0.000E+00  0.000E+00  0.000E+00


    LAS FUERZAS Y MOMENTOS RESULTANTES DEBIDOS AL CAMBIO DE CONTENIDO DE HUMEDAD SON:

      Nxx       Nyy       Nxy        Mxx       Myy       Mxy
 0.350E+01  0.400E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00


   EL FALLO DE LA PRIMERA LAMINA OCURRE SI LAS CARGAS
    SE INCREMENTARAN EN UN FACTOR DE   0.523E+03

    O, LO QUE ES LO MISMO, SI LAS CARGAS ALCANZASEN LOS SIGUIENTES VALORES:

      Nxx       Nyy       Nxy        Mxx       Myy       Mxy
 0.523E+03  0.262E+03  0.000E+00  0.000E+00  0.000E+00  0.000E+00


   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO  2


    LAS DEFORMACIONES Y CURVATURAS DEL PLANO MEDIO PARA
    EL ESTADO DE CARGA CORRESPONDIENTE AL FALLO DE LA PRIMERA LAMINA SON:

      EPSxx      EPSyy      GAMxy       kxx        kyy        kxy
   0.005200   0.003100   0.000000  0.000000   0.000000   0.000000
--------------------------------------------------------------



 LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA x-y
 CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA
 LA PRIMERA LAMINA, SON:

 LAM NO   Z-COORD       SIGxx         SIGyy         TAUxy

--------------------------------------------------------------
       -0.18750E+00   0.12105E+04  -0.35250E+02   0.12500E+02
  1
       -0.62500E-01   0.10102E+04  -0.20500E+02   0.87500E+01
--------------------------------------------------------------
       -0.62500E-01   0.60500E+02   0.16500E+04  -0.42500E+01
  2
        0.62500E-01   0.48750E+02   0.14005E+04  -0.25000E+01
--------------------------------------------------------------
        0.62500E-01   0.81000E+03  -0.57500E+01   0.50000E+01
  3
        0.18750E+00   0.61050E+03   0.95000E+01   0.12500E+01
--------------------------------------------------------------



 LAS TENSIONES EN CADA LAMINA, EXPRESADAS EN EL SISTEMA DE REFERENCIA 1-2
 CORRESPONDIENTES AL ESTADO DE CARGAS QUE CONDUCE AL FALLO DE LA
 LA PRIMERA LAMINA, SON:

 LAM NO   Z-COORD        SIG11         SIG22        TAU12

--------------------------------------------------------------
       -0.18750E+00   0.12105E+04  -0.35250E+02   0.12500E+02
  1
       -0.62500E-01   0.10102E+04  -0.20500E+02   0.87500E+01
--------------------------------------------------------------
       -0.62500E-01   0.16500E+04   0.60500E+02   0.42500E+01
  2
        0.62500E-01   0.14005E+04   0.48750E+02   0.25000E+01
--------------------------------------------------------------
        0.62500E-01   0.81000E+03  -0.57500E+01   0.50000E+01
  3
        0.18750E+00   0.61050E+03   0.95000E+01   0.12500E+01
--------------------------------------------------------------
)report");
}

// The record of `text` (1-based) that begins with `prefix`, and its number.
inline size_t find_line(const std::string& text, std::string_view prefix) {
  size_t line = 1;
  for (size_t start = 0; start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (std::string_view(text).substr(start).starts_with(prefix)) return line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}

// Replaces record `line` (1-based) of a CR LF text.
inline std::string replace_line(const std::string& text, size_t line, std::string_view record) {
  size_t start = 0;
  for (size_t n = 1; n < line; ++n) start = text.find('\n', start) + 1;
  size_t end = text.find("\r\n", start);
  return text.substr(0, start) + std::string(record) + text.substr(end);
}

// The first `lines` records of a CR LF text.
inline std::string first_lines(const std::string& text, size_t lines) {
  size_t end = 0;
  for (size_t n = 0; n < lines; ++n) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// Checks that `xml` is well formed as far as the pictures need: an optional
// declaration, then one root element `svg` with width, height and viewBox;
// balanced tags; every attribute value quoted; '&' only in an entity; no
// '<' in text or attribute values. Returns what is wrong, or "" when nothing.
inline std::string xml_problem(std::string_view xml) {
  size_t i = 0;
  std::vector<std::string> open;
  int roots = 0;
  auto is_name = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
           c == '.';
  };
  auto check_entities = [](std::string_view text) -> std::string {
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '<') return "'<' in text";
      if (text[k] != '&') continue;
      size_t end = text.find(';', k);
      if (end == std::string_view::npos) return "'&' without ';'";
      std::string_view entity = text.substr(k + 1, end - k - 1);
      bool numeric = entity.size() > 1 && entity[0] == '#';
      if (!numeric && entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" &&
          entity != "apos") {
        return "unknown entity &" + std::string(entity) + ";";
      }
    }
    return {};
  };
  if (xml.starts_with("<?xml")) {
    i = xml.find("?>");
    if (i == std::string_view::npos) return "unterminated declaration";
    i += 2;
  }
  while (i < xml.size()) {
    size_t lt = xml.find('<', i);
    std::string_view text = xml.substr(i, lt == std::string_view::npos ? xml.npos : lt - i);
    if (open.empty() && text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      return "text outside the root element";
    }
    if (std::string problem = check_entities(text); !problem.empty()) return problem;
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    bool closing = i < xml.size() && xml[i] == '/';
    if (closing) ++i;
    size_t name_start = i;
    while (i < xml.size() && is_name(xml[i])) ++i;
    std::string name(xml.substr(name_start, i - name_start));
    if (name.empty()) return "a tag without a name";
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes nothing open";
      open.pop_back();
      if (i >= xml.size() || xml[i] != '>') return "</" + name + " not closed by '>'";
      ++i;
      continue;
    }
    if (open.empty() && ++roots > 1) return "more than one root element";
    if (open.empty() && name != "svg") return "the root element is <" + name + ">";
    std::vector<std::string> attributes;
    while (true) {
      while (i < xml.size() && std::isspace(static_cast<unsigned char>(xml[i]))) ++i;
      if (i >= xml.size()) return "<" + name + " not closed";
      if (xml[i] == '>' || xml.substr(i, 2) == "/>") break;
      size_t attribute_start = i;
      while (i < xml.size() && is_name(xml[i])) ++i;
      std::string attribute(xml.substr(attribute_start, i - attribute_start));
      if (attribute.empty() || i >= xml.size() || xml[i] != '=') {
        return "malformed attribute in <" + name + ">";
      }
      ++i;
      if (i >= xml.size() || (xml[i] != '"' && xml[i] != '\'')) {
        return "unquoted attribute " + attribute + " in <" + name + ">";
      }
      char quote = xml[i++];
      size_t end = xml.find(quote, i);
      if (end == std::string_view::npos) return "unterminated attribute " + attribute;
      if (std::string problem = check_entities(xml.substr(i, end - i)); !problem.empty()) {
        return problem + " in attribute " + attribute;
      }
      for (const auto& seen : attributes) {
        if (seen == attribute) return "attribute " + attribute + " given twice";
      }
      attributes.push_back(attribute);
      i = end + 1;
    }
    if (open.empty()) {
      for (const char* needed : {"width", "height", "viewBox"}) {
        if (std::find(attributes.begin(), attributes.end(), needed) == attributes.end()) {
          return std::string("the svg element has no ") + needed;
        }
      }
    }
    if (xml[i] == '>') {
      open.push_back(name);
      ++i;
    } else {
      if (open.empty()) return "an empty root element";
      i += 2;
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  if (roots == 0) return "no root element";
  return {};
}

}  // namespace quarven::plot::testing
