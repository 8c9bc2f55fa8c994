// A small writer of self-contained SVG documents: elements are opened and
// closed in order, every attribute value and text is escaped, and the result
// is one string. No scripts, no external fonts, no links.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarven::pictures {

// The text with &, <, >, " and ' replaced by their entities, ready to stand
// in element content or in a quoted attribute value.
std::string escape_xml(std::string_view text);

// A coordinate or length for an attribute: at most two decimals, no
// trailing zeros, never "-0".
std::string svg_number(double value);

// The parts joined into one string, e.g. for path data.
std::string concat(std::initializer_list<std::string_view> parts);

using Attribute = std::pair<std::string_view, std::string>;
using Attributes = std::initializer_list<Attribute>;

class SvgDocument {
 public:
  // Opens the root element with width, height and a matching viewBox, in pixels.
  SvgDocument(double width, double height);

  // An element holding further elements, closed by close().
  void open(std::string_view tag, Attributes attributes = {});
  void close();
  // An element without children: empty, or holding the given text.
  void element(std::string_view tag, Attributes attributes, std::string_view text = {});

  // Closes every open element, the root last, and returns the document.
  std::string finish();

 private:
  void start_tag(std::string_view tag, Attributes attributes);
  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace quarven::pictures
