// Record formats in the classic fixed-field notation, parsed once at compile
// time into plain items:
//
//   constexpr RecordFormat kMaterialRow{"I3, 1X, 2(E10.3, 1X), F5.2, 1X, E10.3"};
//   constexpr RecordFormat kQuestion{R"(/, "   ES SIMETRICO EL LAMINADO? (S/N)", /)"};
//
// Items: a literal text in double or single quotes (the delimiter doubled
// inside stands for itself: 'SIDO''' is SIDO'), Iw, Fw.d, Ew.d, Aw, nX,
// / (record break), n( ... ) (group repeated n times; without n, once).
// A malformed format does not compile.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quarven {

enum class ItemKind : unsigned char {
  literal,
  integer,   // Iw
  fixed,     // Fw.d
  exponent,  // Ew.d
  text,      // Aw
  skip,      // nX
  record_break,
  group_begin,  // n( : repeat = n, partner = index of the matching group_end
  group_end,    // )  : partner = index of the matching group_begin
};

struct FormatItem {
  ItemKind kind = ItemKind::literal;
  int width = 0;   // field width, or skip count
  int digits = 0;  // d of Fw.d and Ew.d
  int repeat = 1;  // group repeat count
  int partner = -1;
  std::string_view text;  // literal as written between its delimiters
  char quote = '"';       // the literal's delimiter; doubled inside, it stands for itself

  constexpr bool is_data() const {
    return kind == ItemKind::integer || kind == ItemKind::fixed || kind == ItemKind::exponent ||
           kind == ItemKind::text;
  }
};

class RecordFormat {
 public:
  static constexpr int kMaxItems = 64;

  consteval RecordFormat(const char* notation) { parse(std::string_view(notation)); }

  constexpr std::span<const FormatItem> items() const { return {items_.data(), size_t(count_)}; }
  // Where processing resumes when values remain at the closing parenthesis:
  // the last group directly inside the outer parentheses, else the first item.
  constexpr int reversion_point() const { return reversion_; }

 private:
  std::array<FormatItem, kMaxItems> items_{};
  int count_ = 0;
  int reversion_ = 0;

  static constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  constexpr void add(const FormatItem& item) {
    if (count_ == kMaxItems) throw "record format: too many items";
    items_[size_t(count_++)] = item;
  }

  consteval void parse(std::string_view s) {
    size_t i = 0;
    int open_groups[8]{};
    int depth = 0;
    auto skip_blanks = [&] {
      while (i < s.size() && is_blank(s[i])) ++i;
    };
    auto number = [&] {
      if (i >= s.size() || !is_digit(s[i])) throw "record format: number expected";
      int n = 0;
      while (i < s.size() && is_digit(s[i])) n = n * 10 + (s[i++] - '0');
      return n;
    };
    bool expect_item = true;
    while (true) {
      skip_blanks();
      if (i >= s.size()) break;
      char c = s[i];
      if (c == ',') {
        if (expect_item) throw "record format: empty item";
        ++i;
        expect_item = true;
        continue;
      }
      if (c == '/') {
        add({.kind = ItemKind::record_break});
        ++i;
        expect_item = false;
        continue;
      }
      if (c == ')') {
        if (depth == 0) throw "record format: unbalanced )";
        int begin = open_groups[--depth];
        items_[size_t(begin)].partner = count_;
        add({.kind = ItemKind::group_end, .partner = begin});
        ++i;
        expect_item = false;
        continue;
      }
      if (!expect_item && !(c == '/' || c == ')')) throw "record format: comma expected";
      if (c == '"' || c == '\'') {
        size_t start = ++i;
        while (true) {
          if (i >= s.size()) throw "record format: unterminated literal";
          if (s[i] == c) {
            if (i + 1 < s.size() && s[i + 1] == c) {
              i += 2;
              continue;
            }
            break;
          }
          ++i;
        }
        add({.kind = ItemKind::literal, .text = s.substr(start, i - start), .quote = c});
        ++i;
        expect_item = false;
        continue;
      }
      int count = 1;
      bool counted = false;
      if (is_digit(c)) {
        count = number();
        counted = true;
        if (count < 1) throw "record format: count must be positive";
      }
      if (i >= s.size()) throw "record format: item expected";
      char k = s[i];
      if (k == '(') {
        if (depth == 8) throw "record format: groups nested too deeply";
        if (depth == 0) reversion_ = count_;
        open_groups[depth++] = count_;
        add({.kind = ItemKind::group_begin, .repeat = count});
        ++i;
        expect_item = true;
        continue;
      }
      ++i;
      if (k == 'X' || k == 'x') {
        add({.kind = ItemKind::skip, .width = count});
      } else if (counted) {
        throw "record format: a repeat count goes before X or ( only";
      } else if (k == 'I' || k == 'i') {
        add({.kind = ItemKind::integer, .width = number()});
      } else if (k == 'A' || k == 'a') {
        add({.kind = ItemKind::text, .width = number()});
      } else if (k == 'F' || k == 'f' || k == 'E' || k == 'e') {
        int w = number();
        if (i >= s.size() || s[i] != '.') throw "record format: .d expected";
        ++i;
        int d = number();
        add({.kind = (k == 'F' || k == 'f') ? ItemKind::fixed : ItemKind::exponent,
             .width = w,
             .digits = d});
      } else {
        throw "record format: unknown item";
      }
      if (items_[size_t(count_ - 1)].width < 1) throw "record format: width must be positive";
      expect_item = false;
    }
    if (depth != 0) throw "record format: unbalanced (";
    if (count_ > 0 && expect_item) throw "record format: trailing comma";
  }
};

}  // namespace quarven
