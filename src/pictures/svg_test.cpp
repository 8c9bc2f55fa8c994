/*
 * Checks the SVG writer: escape_xml on each of the five markup characters, svg_number rounding and
 * its zero cases, and a document's escaping and closing. It also checks that the fixture's
 * xml_problem, which returns an empty string for a well-formed picture, flags each kind of
 * malformed one.
 */
#include "pictures/svg.h"

#include <gtest/gtest.h>

#include "support/plot_fixture.h"

namespace quarven::pictures {
namespace {

TEST(SvgText, EscapesTheFiveMarkupCharacters) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  for (const Case& c : {Case{"plain SIG11", "plain SIG11"}, Case{"a&b", "a&amp;b"},
                        Case{"<tag>", "&lt;tag&gt;"}, Case{"say \"S\"", "say &quot;S&quot;"},
                        Case{"ply's", "ply&apos;s"}, Case{"&amp;", "&amp;amp;"}, Case{"", ""}}) {
    EXPECT_EQ(escape_xml(c.text), c.escaped) << c.text;
  }
}

TEST(SvgText, NumbersAreShortAndNeverNegativeZero) {
  struct Case {
    double value;
    std::string_view text;
  };
  // -0.001 rounds to -0.00 and must still come out as 0; the last case overflows to infinity,
  // which svg_number writes as 0.
  for (const Case& c : {Case{0, "0"}, Case{-0.0, "0"}, Case{-0.001, "0"}, Case{12, "12"},
                        Case{12.5, "12.5"}, Case{-3.14159, "-3.14"}, Case{100.256, "100.26"},
                        Case{7.1, "7.1"}, Case{1e300 * 1e300, "0"}}) {
    EXPECT_EQ(svg_number(c.value), c.text) << c.value;
  }
}

TEST(SvgDocument, EscapesTextAndAttributesAndClosesEverything) {
  SvgDocument svg(800, 600);
  svg.open("g", {{"id", "a\"b'<c>&"}});
  svg.element("text", {{"x", "1"}}, "Nxx < 0 & Mxy > 0, 'quoted' \"too\"");
  svg.element("line", {{"x1", "0"}, {"y1", "0"}});
  // Left open, like the root, so only finish closes both.
  svg.open("g");
  std::string xml = svg.finish();

  EXPECT_EQ(testing::xml_problem(xml), "");
  EXPECT_NE(xml.find(R"(id="a&quot;b&apos;&lt;c&gt;&amp;")"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Nxx &lt; 0 &amp; Mxy &gt; 0, &apos;quoted&apos; &quot;too&quot;"),
            std::string::npos);
  EXPECT_NE(xml.find(R"(width="800" height="600" viewBox="0 0 800 600")"), std::string::npos);
  EXPECT_EQ(xml.find("<script"), std::string::npos);
  EXPECT_EQ(xml.find("href"), std::string::npos);
}

// The checker used on the pictures must itself refuse what is not well formed.
TEST(XmlCheck, RefusesMalformedDocuments) {
  const std::string head = R"(<svg width="1" height="1" viewBox="0 0 1 1">)";
  // A well-formed document first, so a checker that refused everything would fail here.
  EXPECT_EQ(testing::xml_problem(head + "<g><line x1=\"0\"/></g></svg>"), "");
  // Each case breaks the one rule named beside it; every one must yield a non-empty message.
  for (const std::string& bad : {
           head + "<g></svg>",                        // unbalanced
           head + "</g></svg>",                       // closes nothing
           head + "<line x1=0/></svg>",               // unquoted value
           head + "<text>a & b</text></svg>",         // raw ampersand
           head + "<text>&nbsp;</text></svg>",        // unknown entity
           head + "<text x=\"<\">a</text></svg>",     // '<' in a value
           head + "<line x1=\"1\" x1=\"2\"/></svg>",  // attribute twice
           head + "</svg><svg width=\"1\" height=\"1\" viewBox=\"0 0 1 1\"></svg>",
           std::string("<g></g>"),                               // wrong root
           std::string("<svg width=\"1\" height=\"1\"></svg>"),  // no viewBox
           head + "text</svg> trailing",                         // text outside the root
           std::string(""),
       }) {
    EXPECT_NE(testing::xml_problem(bad), "") << bad;
  }
}

}  // namespace
}  // namespace quarven::pictures
