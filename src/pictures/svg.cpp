/*
 * SvgDocument appends tags to out_ while open_ stacks the names of the elements still open,
 * innermost last. The constructor opens the root, open and close push and pop that stack, element
 * writes a childless tag at the current depth, and finish closes the rest and hands over the
 * string. escape_xml and svg_number prepare the attribute values and text that go in.
 */
#include "pictures/svg.h"

#include <cmath>
#include <cstdio>

namespace quarven::pictures {

std::string escape_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string svg_number(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[48];
  // Rounds to two decimals, then trims zeros: 12 gives 12.00, then 12; -0.001 gives -0.00, then
  // -0, which the next check turns into 0.
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

SvgDocument::SvgDocument(double width, double height) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
               {"width", svg_number(width)},
               {"height", svg_number(height)},
               {"viewBox", "0 0 " + svg_number(width) + " " + svg_number(height)},
               {"font-family", "sans-serif"}});
}

void SvgDocument::start_tag(std::string_view tag, Attributes attributes) {
  // Indents one space per open element; the tag is left unterminated so that open and element can
  // finish it their own way.
  out_ += std::string(open_.size(), ' ');
  out_ += '<';
  out_ += tag;
  for (const auto& [name, value] : attributes) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += escape_xml(value);
    out_ += '"';
  }
}

void SvgDocument::open(std::string_view tag, Attributes attributes) {
  start_tag(tag, attributes);
  out_ += ">\n";
  open_.emplace_back(tag);
}

void SvgDocument::close() {
  // A close with nothing open is ignored.
  if (open_.empty()) return;
  std::string tag = std::move(open_.back());
  open_.pop_back();
  out_ += std::string(open_.size(), ' ') + "</" + tag + ">\n";
}

void SvgDocument::element(std::string_view tag, Attributes attributes, std::string_view text) {
  start_tag(tag, attributes);
  if (text.empty()) {
    out_ += "/>\n";
  } else {
    out_ += '>' + escape_xml(text) + "</" + std::string(tag) + ">\n";
  }
}

std::string SvgDocument::finish() {
  while (!open_.empty()) close();
  // Hands over out_ by move, so the document is left without its text.
  return std::move(out_);
}

}  // namespace quarven::pictures
