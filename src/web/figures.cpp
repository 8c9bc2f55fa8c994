/*
 * Turns a float into the page's text. `shortest` gives the text that reads back exactly; `figure`
 * pairs that with a display form of seven significant digits.
 */
#include "web/figures.h"

#include "records/general_number.h"
#include "records/number_text.h"
#include "web/page.h"

namespace quarven::web {

std::string shortest(float value) {
  char buffer[kMaxNumberText];
  return std::string(write_shortest(buffer, value));
}

Figure figure(float value) {
  char buffer[kMaxNumberText];
  Figure out;
  out.exact = shortest(value);
  // A zero is shown without its sign.
  out.shown = value == 0 ? "0" : std::string(write_general(buffer, value, 7));
  return out;
}

}  // namespace quarven::web
