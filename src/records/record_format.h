// Record formats in the classic fixed-field notation, parsed once at compile
// time into plain items:
//
//   constexpr RecordFormat kMaterialRow{"I3, 1X, 2(E10.3, 1X), F5.2, 1X, E10.3"};
//   constexpr RecordFormat kQuestion{R"(/, "   ES SIMETRICO EL LAMINADO? (S/N)", /)"};
//
// Items: a literal text in double or single quotes (the delimiter doubled
// inside stands for itself: 'SIDO''' is SIDO'), Iw, Fw.d, Ew.d, Aw, A (a
// text as long as the value given to it), nX,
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
  int width = 0;   // field width (0 for A: the text's own), or skip count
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
  // Most digits an F or E field may ask for: far beyond what a single-precision
  // value carries, and it bounds the digit buffers of the writer.
  static constexpr int kMaxDigits = 40;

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

  // Builds an item member by member: designated initializers that leave
  // members to their defaults trip -Wmissing-field-initializers.
  static constexpr FormatItem make(ItemKind kind, int width = 0, int digits = 0) {
    FormatItem item;
    item.kind = kind;
    item.width = width;
    item.digits = digits;
    return item;
  }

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
    bool after_slash = false;  // a slash separates items with or without a comma
    while (true) {
      skip_blanks();
      if (i >= s.size()) break;
      char c = s[i];
      if (c == ',') {
        if (expect_item) throw "record format: empty item";
        ++i;
        expect_item = true;
        after_slash = false;
        continue;
      }
      if (c == '/') {
        add(make(ItemKind::record_break));
        ++i;
        expect_item = false;
        after_slash = true;
        continue;
      }
      if (c == ')') {
        if (depth == 0) throw "record format: unbalanced )";
        int begin = open_groups[--depth];
        items_[size_t(begin)].partner = count_;
        FormatItem end = make(ItemKind::group_end);
        end.partner = begin;
        add(end);
        ++i;
        expect_item = false;
        after_slash = false;
        continue;
      }
      if (!expect_item && !after_slash) throw "record format: comma expected";
      after_slash = false;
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
        FormatItem literal = make(ItemKind::literal);
        literal.text = s.substr(start, i - start);
        literal.quote = c;
        add(literal);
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
        FormatItem group = make(ItemKind::group_begin);
        group.repeat = count;
        add(group);
        ++i;
        expect_item = true;
        continue;
      }
      ++i;
      if (k == 'X' || k == 'x') {
        add(make(ItemKind::skip, count));
      } else if (counted) {
        throw "record format: a repeat count goes before X or ( only";
      } else if (k == 'I' || k == 'i') {
        add(make(ItemKind::integer, number()));
      } else if (k == 'A' || k == 'a') {
        // Without a width the field is as long as its text (width 0 here).
        if (i >= s.size() || !is_digit(s[i])) {
          add(make(ItemKind::text));
          expect_item = false;
          continue;
        }
        add(make(ItemKind::text, number()));
      } else if (k == 'F' || k == 'f' || k == 'E' || k == 'e') {
        int w = number();
        if (i >= s.size() || s[i] != '.') throw "record format: .d expected";
        ++i;
        int d = number();
        if (d > kMaxDigits) throw "record format: too many digits";
        if (d < 1 && !(k == 'F' || k == 'f')) throw "record format: E needs a digit";
        add(make((k == 'F' || k == 'f') ? ItemKind::fixed : ItemKind::exponent, w, d));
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
