/*
 * Turns a compact stacking code such as "[0/±45/90]s" into a list of plies with materials and
 * angles, and writes such a code back from a ply list. A Lexer splits the code into tokens, and a
 * Parser checks the grammar in one pass. While checking, the Parser records open, ply and close
 * Steps and keeps a saturating ply count for each open frame. The first error is reported with its
 * 1-based character position. Only when the code is sound and the total is within kLayupMaxPlies
 * does expand replay the steps into plies. write_layup_code shortens a list by mirror or
 * repetition, and put_layup copies a list into the problem's plies.
 */
#include "layup/layup_code.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "records/free_form.h"
#include "records/number_text.h"

namespace quarven {
namespace {

// Both signs are matched as whole UTF-8 byte sequences, both as pair tokens and as word ends.
constexpr std::string_view kPlusMinus = "\xC2\xB1";      // U+00B1
constexpr std::string_view kMinusPlus = "\xE2\x88\x93";  // U+2213

// Ply counts saturate here, far above the limit, so that counting never
// overflows; a count that reaches it is only known to be too large.
constexpr std::int64_t kCountCap = 1'000'000;

std::int64_t capped_product(std::int64_t a, std::int64_t b) {
  return std::min(a * b, kCountCap);  // both at most the cap: no overflow
}
// Both arguments are at most the cap, so the sum stays far below the int64 limit.
std::int64_t capped_sum(std::int64_t a, std::int64_t b) {
  return std::min(a + b, kCountCap);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A material library's name: a letter, then letters, digits, '-', '.', '+'.
bool is_material_name(std::string_view text) {
  // A leading letter keeps names apart from material numbers, so "12" is always a number and
  // "Ab-2" is a name.
  if (text.empty() || !is_letter(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return is_letter(c) || is_digit(c) || c == '-' || c == '.' || c == '+';
  });
}
bool is_mirror_letter(char c) {
  return c == 's' || c == 'S';
}

// The byte length of the UTF-8 character starting at i; 1 for a byte that
// starts no valid character, which then counts as a character of its own.
size_t character_length(std::string_view s, size_t i) {
  // Decodes one UTF-8 character and checks it. Any defect makes the lead byte a 1-byte character
  // of its own, so a scan always moves forward.
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t length = 0;
  std::uint32_t smallest = 0;
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are left out because they could only start overlong 2-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    smallest = 0x10000;
  } else {
    return 1;
  }
  // A character cut off by the end of the text counts as one stray byte.
  if (length > s.size() - i) return 1;
  // Keeps the payload bits of the lead byte: 0x7F >> 2 = 0x1F for 2 bytes, 0x0F for 3 bytes and
  // 0x07 for 4 bytes.
  std::uint32_t code_point = lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return 1;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  // Overlong forms, values past U+10FFFF and surrogates are refused. For example, E0 80 80 decodes
  // to 0, which is below 0x800, so it counts as 1 byte.
  if (code_point < smallest || code_point > 0x10FFFF || surrogate) return 1;
  return length;
}

// The 1-based character position of a byte offset (which starts a character).
int character_position(std::string_view s, size_t byte) {
  size_t characters = 1;
  // Counts the characters that start before the byte. For "±45" at byte 2, the 2-byte sign is
  // counted once, giving position 2.
  for (size_t i = 0; i < byte && i < s.size(); i += character_length(s, i)) ++characters;
  return static_cast<int>(std::min<size_t>(characters, INT_MAX));
}

// A piece of the code as a message quotes it: at most 20 characters, with
// control characters and bytes that are not UTF-8 shown as '?'.
std::string shown(std::string_view s) {
  constexpr size_t kShownCharacters = 20;
  std::string text;
  size_t characters = 0;
  for (size_t i = 0; i < s.size(); ++characters) {
    // After 20 characters the rest is replaced by "...", which keeps messages short for long
    // codes.
    if (characters == kShownCharacters) {
      text += "...";
      break;
    }
    size_t length = character_length(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    // U+0080..U+009F are encoded as C2 80..C2 9F. These C1 controls are shown as '?' like the
    // ASCII controls.
    bool c1_control = length == 2 && lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
    if (length > 1 && !c1_control) {
      text.append(s.substr(i, length));
    } else {
      // Single bytes keep only printable ASCII. Controls, DEL and bytes that start no character
      // become '?'.
      text += (lead >= 0x20 && lead < 0x7F) ? static_cast<char>(lead) : '?';
    }
    i += length;
  }
  return text;
}

enum class TokenKind {
  end,
  slash,
  open_group,
  close_group,
  open_code,
  close_code,
  underscore,
  colon,
  pair,  // ±, ∓, +-, -+
  word,  // anything else up to a blank or one of the above
};

// A token is the half-open byte range [begin, end) of the code. An end token is empty and sits at
// the end of the code.
struct Token {
  TokenKind kind = TokenKind::end;
  size_t begin = 0;  // bytes of the code
  size_t end = 0;
};

// A one-token lookahead. peek scans from the current position and caches the result; next consumes
// it.
class Lexer {
 public:
  explicit Lexer(std::string_view code) : code_(code) {}

  Token next() {
    Token token = peek();
    // Moves past the token itself. Blanks before the next token are skipped by the next scan.
    position_ = token.end;
    peeked_ = false;
    return token;
  }

  Token peek() {
    if (!peeked_) {
      peeked_token_ = scan(position_);
      peeked_ = true;
    }
    return peeked_token_;
  }

  std::string_view text(const Token& token) const {
    return code_.substr(token.begin, token.end - token.begin);
  }

 private:
  // The length of the pair sign at i, or 0.
  size_t pair_sign_length(size_t i) const {
    std::string_view rest = code_.substr(i);
    if (rest.starts_with(kPlusMinus)) return kPlusMinus.size();
    if (rest.starts_with(kMinusPlus)) return kMinusPlus.size();
    // ASCII pairs are recognised only where a token starts. Inside a word they do not split it, so
    // "0+-45" stays one word and then fails as a number.
    if (rest.starts_with("+-") || rest.starts_with("-+")) return 2;
    return 0;
  }

  static TokenKind punctuation(char c) {
    switch (c) {
      case '/':
        return TokenKind::slash;
      case '(':
        return TokenKind::open_group;
      case ')':
        return TokenKind::close_group;
      case '[':
        return TokenKind::open_code;
      case ']':
        return TokenKind::close_code;
      case '_':
        return TokenKind::underscore;
      case ':':
        return TokenKind::colon;
      default:
        return TokenKind::word;
    }
  }

  // A lone '+' or '-' does not end a word, so "-45" and "1e-3" each stay one word.
  bool ends_word(size_t i) const {
    char c = code_[i];
    if (c == ' ' || c == '\t' || punctuation(c) != TokenKind::word) return true;
    std::string_view rest = code_.substr(i);
    return rest.starts_with(kPlusMinus) || rest.starts_with(kMinusPlus);
  }

  Token scan(size_t i) const {
    while (i < code_.size() && (code_[i] == ' ' || code_[i] == '\t')) ++i;
    if (i == code_.size()) return {TokenKind::end, i, i};
    TokenKind kind = punctuation(code_[i]);
    if (kind != TokenKind::word) return {kind, i, i + 1};
    // A pair sign is tried before a word, so "+-45" lexes as a pair followed by the word "45".
    if (size_t length = pair_sign_length(i)) return {TokenKind::pair, i, i + length};
    size_t end = i + 1;
    while (end < code_.size() && !ends_word(end)) ++end;
    return {TokenKind::word, i, end};
  }

  std::string_view code_;
  size_t position_ = 0;
  bool peeked_ = false;
  Token peeked_token_;
};

// The steps that build the ply list once the code is known to be sound: a
// group (every ply, pair and parenthesis is one) opens, plies are added, and
// its close sets the material of the plies that have none yet, repeats them
// and mirrors them.
struct Step {
  // An open marks where a range of plies begins. The matching close applies its suffix to every
  // ply added since that open.
  enum class Kind : unsigned char { open, ply, close };
  Kind kind = Kind::ply;
  float angle_deg = 0;
  bool mirror = false;
  // The total number of copies, at least 1. The close adds count - 1 copies after the first.
  std::int64_t count = 1;
  int material = 0;  // 0: none named here
  // The byte offset of the material's text in the code, used later to locate the highest material.
  size_t material_begin = 0;
};

// The endings of a ply, pair or group.
struct Suffix {
  std::int64_t count = 1;
  // Needed because count defaults to 1, so count alone cannot show whether a count was already
  // given.
  bool counted = false;
  bool mirror = false;
  int material = 0;
  size_t material_begin = 0;
};

// Reads a run of digits as a count, saturating at the cap.
std::int64_t capped_number(std::string_view digits) {
  std::int64_t value = 0;
  // Saturates digit by digit, so a run of any length cannot overflow. Leading zeros are harmless:
  // "007" gives 7.
  for (char c : digits) value = std::min(value * 10 + (c - '0'), kCountCap);
  return value;
}

class Parser {
 public:
  // names is the layup's own list of material names, filled as names are met. names_taken is false
  // only for parse_layup_code.
  Parser(std::string_view code, std::vector<std::string>& names, bool names_taken)
      : code_(code), lexer_(code), names_(names), names_taken_(names_taken) {}

  bool parse(Layup& layup, LayupError& error, std::string_view default_material) {
    // Resolved before the code, so a named default becomes the first name and is numbered -1.
    default_material_ = material_of(default_material);
    bool sound = read_code();
    // The count is checked only on a sound code, and expand runs only after both checks pass. This
    // way expand never builds more plies than kLayupMaxPlies.
    if (sound) sound = check_count();
    if (!sound) {
      error = std::move(error_);
      return false;
    }
    expand(layup);
    return true;
  }

 private:
  enum class FrameKind { whole, code, group };
  // whole is always at the bottom of the stack. code stands for '[' and group for '('. plies is
  // the saturated count of plies already closed inside the frame.
  struct Frame {
    FrameKind kind;
    size_t open_begin;
    std::int64_t plies;
  };

  // "what at character N", then the tail.
  bool fail(std::string what, size_t byte, std::string_view tail = {}) {
    // Returns false, so every caller can end with return fail(...). position is 1-based in
    // characters, not bytes.
    int position = character_position(code_, byte);
    error_.message = std::move(what) + " at character " + std::to_string(position);
    error_.message += tail;
    error_.position = position;
    return false;
  }

  bool fail_unclosed(const Frame& frame) {
    return fail(frame.kind == FrameKind::group ? "'(' without ')'" : "'[' without ']'",
                frame.open_begin);
  }

  std::string quoted(const Token& token) const {
    std::string text(1, '\'');
    text += shown(lexer_.text(token));
    text += '\'';
    return text;
  }

  bool read_code() {
    Token token = lexer_.next();
    if (token.kind == TokenKind::end) {
      error_.message = "no plies";
      return false;
    }
    // The bottom frame collects the ply count of the whole code, which check_count and expand read
    // from frames_.front().
    frames_.push_back({FrameKind::whole, 0, 0});
    // '[' is taken only as the very first token. Any later '[' fails as not at the start.
    if (token.kind == TokenKind::open_code) {
      frames_.push_back({FrameKind::code, token.begin, 0});
      steps_.push_back({Step::Kind::open});
      token = lexer_.next();
    }
    while (true) {
      // An element: a ply, a pair, or the opening of a group.
      if (token.kind == TokenKind::open_group) {
        frames_.push_back({FrameKind::group, token.begin, 0});
        steps_.push_back({Step::Kind::open});
        token = lexer_.next();
        continue;
      }
      std::int64_t plies = 0;
      if (token.kind != TokenKind::word && token.kind != TokenKind::pair) {
        return fail_missing_ply(token);
      }
      if (!read_plies(token, plies)) return false;
      // What follows it: '/', or the closings of groups and of the code.
      while (true) {
        // The element's ply count goes to the innermost open frame. After a ')', plies holds the
        // closed group's count, so the next pass adds it to the enclosing frame. For "(0/90)2",
        // the group gets 1 + 1, the close makes 4, and whole gets 4.
        frames_.back().plies = capped_sum(frames_.back().plies, plies);
        token = lexer_.next();
        if (token.kind == TokenKind::slash) {
          token = lexer_.next();
          break;
        }
        if (token.kind == TokenKind::close_group) {
          if (frames_.back().kind != FrameKind::group) return fail("')' without '('", token.begin);
          if (!close_frame(plies)) return false;
          continue;
        }
        if (token.kind == TokenKind::close_code) {
          if (frames_.back().kind == FrameKind::group) return fail_unclosed(frames_.back());
          if (frames_.back().kind != FrameKind::code) return fail("']' without '['", token.begin);
          if (!close_frame(plies)) return false;
          // The function returns here instead of looping, so the code's count is added to whole
          // directly.
          frames_.back().plies = capped_sum(frames_.back().plies, plies);
          token = lexer_.next();
          // Nothing may follow the closing ']' and its suffix.
          if (token.kind != TokenKind::end) {
            return fail(quoted(token) + " after the closing ']'", token.begin);
          }
          return true;
        }
        if (token.kind == TokenKind::end) {
          // Running out while '(' or '[' is still open reports the opener's position.
          if (frames_.back().kind != FrameKind::whole) return fail_unclosed(frames_.back());
          return true;
        }
        return fail_after_element(token);
      }
    }
  }

  // Where a ply should start, something else stands.
  bool fail_missing_ply(const Token& token) {
    // Picks the most telling message for whatever stands where a ply should start. For example,
    // "0//90" gives "empty ply" at the second '/', and "(0" gives "'(' without ')'".
    const Frame& open = frames_.back();
    switch (token.kind) {
      case TokenKind::end:
        if (open.kind != FrameKind::whole) return fail_unclosed(open);
        return fail("empty ply", token.begin);
      case TokenKind::close_group:
        if (open.kind != FrameKind::group) return fail("')' without '('", token.begin);
        return fail("empty ply", token.begin);
      case TokenKind::close_code:
        if (open.kind == FrameKind::group) return fail_unclosed(open);
        if (open.kind != FrameKind::code) return fail("']' without '['", token.begin);
        return fail("empty ply", token.begin);
      case TokenKind::open_code:
        return fail("'[' not at the start", token.begin);
      case TokenKind::underscore:
        return fail("'_' without a ply", token.begin);
      case TokenKind::colon:
        return fail("':' without a ply", token.begin);
      default:
        return fail("empty ply", token.begin);
    }
  }

  // After a complete ply, pair or group, something other than '/' or a closing.
  bool fail_after_element(const Token& token) {
    if (token.kind == TokenKind::open_code) return fail("'[' not at the start", token.begin);
    if (token.kind == TokenKind::word) {
      std::string_view text = lexer_.text(token);
      size_t digits = 0;
      while (digits < text.size() && is_digit(text[digits])) ++digits;
      // A word of digits and a final 's', such as "2s" after a ply, is reported as a misplaced
      // mirror rather than as a missing '/'.
      if (digits + 1 == text.size() && is_mirror_letter(text.back())) {
        return fail("'s' only after ']' or ')'", token.end - 1);
      }
    }
    // For example, "0 90" gives "missing '/' before '90'".
    return fail("missing '/' before " + quoted(token), token.begin);
  }

  // A ply or a pair with its endings.
  bool read_plies(const Token& first, std::int64_t& plies) {
    // Each ply or pair gets its own open and close steps, so its count and material apply to it
    // alone.
    steps_.push_back({Step::Kind::open});
    if (first.kind == TokenKind::pair) {
      Token angle_token = lexer_.next();
      if (angle_token.kind != TokenKind::word) {
        return fail(quoted(first) + " without an angle", first.begin);
      }
      char sign = lexer_.text(angle_token).front();
      // The pair supplies both signs. "±-45" is refused at the '-'.
      if (sign == '+' || sign == '-') {
        return fail("sign after " + quoted(first), angle_token.begin);
      }
      float angle = 0;
      if (!read_angle(angle_token, angle)) return false;
      // The pair's second ply is the negated angle; a zero stays +0.
      bool minus_first = lexer_.text(first) == kMinusPlus || lexer_.text(first) == "-+";
      // For example, "∓30" gives -30 then 30, and "±0" gives 0 twice.
      float negated = (angle == 0) ? 0.0f : -angle;
      steps_.push_back({Step::Kind::ply, minus_first ? negated : angle});
      steps_.push_back({Step::Kind::ply, minus_first ? angle : negated});
      plies = 2;
    } else {
      float angle = 0;
      if (!read_angle(first, angle)) return false;
      steps_.push_back({Step::Kind::ply, angle});
      plies = 1;
    }
    Suffix suffix;
    if (!read_suffix(false, suffix)) return false;
    close_step(suffix);
    // A ply suffix such as "_3" multiplies its plies. For example, "±45_2" counts 4.
    plies = capped_product(plies, suffix.count);
    return true;
  }

  bool read_angle(const Token& token, float& angle) {
    std::string_view text = lexer_.text(token);
    if (read_real_field(text, angle)) return true;
    float ignored = 0;
    // "45s" reads as an angle with a stray mirror. The message points at the 's' and not at the
    // whole word.
    if (is_mirror_letter(text.back()) &&
        read_real_field(text.substr(0, text.size() - 1), ignored)) {
      return fail("'s' only after ']' or ')'", token.end - 1);
    }
    return fail("not a number: " + quoted(token), token.begin);
  }

  // The endings of the group or code just closed; plies becomes its ply count.
  bool close_frame(std::int64_t& plies) {
    Frame frame = frames_.back();
    frames_.pop_back();
    Suffix suffix;
    if (!read_suffix(true, suffix)) return false;
    close_step(suffix);
    // The frame's plies are multiplied by the count, then doubled when mirrored. For example,
    // "[0/90]2s" gives 2 * 2 * 2 = 8.
    plies = capped_product(capped_product(frame.plies, suffix.count), suffix.mirror ? 2 : 1);
    return true;
  }

  void close_step(const Suffix& suffix) {
    Step step{Step::Kind::close};
    step.count = suffix.count;
    step.mirror = suffix.mirror;
    step.material = suffix.material;
    step.material_begin = suffix.material_begin;
    steps_.push_back(step);
  }

  // ":m", "_n", and after a closing also "n", "s", "ns", "_ns", in any order
  // but the mirror last.
  bool read_suffix(bool after_closing, Suffix& suffix) {
    while (true) {
      // Peeks, so the first token that belongs to no suffix stays in the lexer for read_code.
      Token token = lexer_.peek();
      if (token.kind == TokenKind::colon) {
        lexer_.next();
        if (!read_material(token, suffix)) return false;
        continue;
      }
      bool underscore = token.kind == TokenKind::underscore;
      // A bare count or mirror is accepted only after a closing. So "(0/90)3" works, while a
      // single ply needs "_3".
      bool bare = after_closing && token.kind == TokenKind::word &&
                  (is_digit(lexer_.text(token).front()) || lexer_.text(token) == "s" ||
                   lexer_.text(token) == "S");
      if (!underscore && !bare) return true;
      lexer_.next();
      Token count = underscore ? lexer_.next() : token;
      // '_' must be followed by a word.
      if (count.kind != TokenKind::word) return fail("'_' without a repeat count", token.begin);
      if (!read_count(count, after_closing, underscore, suffix)) return false;
    }
  }

  bool read_material(const Token& colon, Suffix& suffix) {
    // Each suffix names at most one material.
    if (suffix.material != 0) return fail("two materials", colon.begin);
    Token number = lexer_.next();
    if (number.kind != TokenKind::word) return fail("':' without a material", colon.begin);
    std::string_view text = lexer_.text(number);
    if (is_material_name(text)) {
      if (!names_taken_) {
        return fail("a material's name (" + quoted(number) + ") is not taken here", number.begin);
      }
      suffix.material = material_of(text);
      suffix.material_begin = number.begin;
      return true;
    }
    if (!std::all_of(text.begin(), text.end(), is_digit)) {
      return fail("not a material: " + quoted(number), number.begin);
    }
    std::int64_t material = capped_number(text);
    // Saturated numbers are compared against the range, so "0" and any huge number are refused
    // with the allowed range as the message's tail.
    if (material < 1 || material > kLayupMaxMaterial) {
      return fail("material " + shown(text), number.begin,
                  ", materials are 1 to " + std::to_string(kLayupMaxMaterial));
    }
    suffix.material = static_cast<int>(material);
    suffix.material_begin = number.begin;
    return true;
  }

  bool read_count(const Token& token, bool after_closing, bool underscore, Suffix& suffix) {
    std::string_view text = lexer_.text(token);
    size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits])) ++digits;
    std::string_view rest = text.substr(digits);
    bool mirror = rest.size() == 1 && is_mirror_letter(rest.front());
    // '_' needs digits, so "_s" is refused. A word such as "s2" is refused here, while "s_2" fails
    // later as a count after 's'.
    if ((!rest.empty() && !mirror) || (digits == 0 && underscore)) {
      return fail("not a repeat count: " + quoted(token), token.begin);
    }
    if (digits > 0) {
      if (suffix.mirror) return fail("repeat count after 's'", token.begin);
      if (suffix.counted) return fail("two repeat counts", token.begin);
      suffix.count = capped_number(text.substr(0, digits));
      // Zero copies are refused. A huge count saturates and is then caught by check_count.
      if (suffix.count == 0) return fail("repeat count 0", token.begin);
      suffix.counted = true;
    }
    if (mirror) {
      size_t letter = token.begin + digits;
      if (!after_closing) return fail("'s' only after ']' or ')'", letter);
      if (suffix.mirror) return fail("two 's'", letter);
      suffix.mirror = true;
    }
    return true;
  }

  bool check_count() {
    std::int64_t plies = frames_.front().plies;
    if (plies <= kLayupMaxPlies) return true;
    // Below the cap the exact count is known, for example "90 plies, at most …". At the cap only
    // "more than" can be said. Position 0 marks that the message has no character position.
    error_.message = plies < kCountCap ? std::to_string(plies) + " plies, at most " +
                                             std::to_string(kLayupMaxPlies)
                                       : "more than " + std::to_string(kLayupMaxPlies) + " plies";
    error_.position = 0;
    return false;
  }

  // Runs the steps; at most kLayupMaxPlies plies come out, and never more
  // are held on the way.
  void expand(Layup& layup) {
    std::vector<LayupPly> plies;
    // Where each ply's material is named, in bytes of the code; none for the default.
    constexpr size_t kNone = std::string_view::npos;
    std::vector<size_t> material_at;
    std::vector<size_t> starts;
    // The plies as counted (at most kLayupMaxPlies, checked before): room
    // for those alone, so that a short laminate allocates little.
    const size_t counted = static_cast<size_t>(frames_.front().plies);
    plies.reserve(counted);
    material_at.reserve(counted);
    for (const Step& step : steps_) {
      switch (step.kind) {
        case Step::Kind::open:
          starts.push_back(plies.size());
          break;
        case Step::Kind::ply:
          plies.push_back({0, step.angle_deg});
          material_at.push_back(kNone);
          break;
        case Step::Kind::close: {
          size_t start = starts.back();
          starts.pop_back();
          size_t end = plies.size();
          // Only plies still without a material take this one. Inner closes run first, so the
          // innermost material named for a ply wins.
          for (size_t i = start; i < end && step.material != 0; ++i) {
            if (plies[i].material == 0) {
              plies[i].material = step.material;
              material_at[i] = step.material_begin;
            }
          }
          // Copies the range count - 1 more times. A following mirror then covers every copy.
          for (std::int64_t copy = 1; copy < step.count; ++copy) {
            for (size_t i = start; i < end; ++i) {
              plies.push_back(plies[i]);
              material_at.push_back(material_at[i]);
            }
          }
          if (step.mirror) {
            // Appends the whole range, copies included, in reverse. "[0/90]2s" gives 0 90 0 90
            // then 90 0 90 0.
            for (size_t i = plies.size(); i > start; --i) {
              plies.push_back(plies[i - 1]);
              material_at.push_back(material_at[i - 1]);
            }
          }
          break;
        }
      }
    }
    // Names are numbered below zero, so only numbered materials can raise highest.
    int highest = 0;  // stays 0 when every ply takes a named material
    size_t highest_at = kNone;
    for (size_t i = 0; i < plies.size(); ++i) {
      if (plies[i].material == 0) plies[i].material = default_material_;
      if (plies[i].material > highest) {
        highest = plies[i].material;
        highest_at = material_at[i];
      } else if (plies[i].material == highest) {
        // kNone is the largest size_t, so any named place beats it, and among equal materials the
        // earliest place in the code is kept.
        highest_at = std::min(highest_at, material_at[i]);
      }
    }
    layup.plies = std::move(plies);
    layup.highest_material = highest;
    // A highest material that came only from the default has no place in the code and is reported
    // at position 0.
    layup.highest_material_at = highest_at == kNone ? 0 : character_position(code_, highest_at);
  }

  // The material of a checked number or name: a name is numbered -(i + 1)
  // by its place among the layup's names, added when new.
  int material_of(std::string_view text) {
    // An empty text means material 1. For example, with names "Ab" and "Cd" already held, "Cd"
    // gives -2 and a new "Ef" gives -3.
    if (text.empty()) return 1;
    if (!is_material_name(text)) return static_cast<int>(capped_number(text));
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == text) return -static_cast<int>(i) - 1;
    }
    names_.emplace_back(text);
    return -static_cast<int>(names_.size());
  }

  std::string_view code_;
  Lexer lexer_;
  std::vector<std::string>& names_;
  bool names_taken_ = false;
  int default_material_ = 1;
  std::vector<Frame> frames_;
  std::vector<Step> steps_;
  LayupError error_;
};

}  // namespace

bool parse_layup_code(std::string_view code, Layup& layup, LayupError& error) {
  layup = Layup{};
  // Names are refused, and the default material is 1. The layup is reset first, so it is empty
  // when parsing fails.
  return Parser(code, layup.material_names, false).parse(layup, error, {});
}

bool parse_named_layup_code(std::string_view code, Layup& layup, LayupError& error,
                            std::string_view default_material) {
  layup = Layup{};
  // Reset again on failure, dropping any names the parse had already added.
  if (!Parser(code, layup.material_names, true).parse(layup, error, default_material)) {
    layup = Layup{};
    return false;
  }
  return true;
}

// The same rules as a ":" material in the code: a name, or a plain number in 1..kLayupMaxMaterial.
bool is_layup_material(std::string_view text) {
  if (is_material_name(text)) return true;
  if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return false;
  const std::int64_t n = capped_number(text);
  return n >= 1 && n <= kLayupMaxMaterial;
}

std::optional<LayupError> unknown_layup_material(const Layup& layup, int material_count,
                                                 std::string_view materials_source) {
  // Named materials are negative and never exceed the count. For example, highest 3 at character 7
  // against 2 materials gives "material 3 at character 7, but <source> has 2".
  if (layup.highest_material <= material_count) return std::nullopt;
  LayupError error;
  error.position = layup.highest_material_at;
  error.message = "material " + std::to_string(layup.highest_material);
  if (error.position > 0) error.message += " at character " + std::to_string(error.position);
  error.message += ", but " + std::string(materials_source) + " has " +
                   std::to_string(std::max(material_count, 0));
  return error;
}

namespace {

bool same_ply(const LayupPly& a, const LayupPly& b) {
  // Exact float comparison, so -0 and +0 count as the same ply.
  return a.material == b.material && a.angle_deg == b.angle_deg;
}

// The plies [first, last) with equal neighbours joined as "angle_count";
// `material` is written on every ply unless it is the code's own (0).
void append_material(std::string& out, int material, const std::vector<std::string>& names) {
  out += ':';
  // A negative material maps to its name. One with no matching name is written as its number.
  if (material < 0 && static_cast<size_t>(-material) <= names.size()) {
    out += names[static_cast<size_t>(-material - 1)];
  } else {
    out += std::to_string(material);
  }
}

// Runs of equal neighbours are joined: 45, 45, 0 becomes "45_2/0". When the materials differ, each
// run carries its own ":m".
void append_plies(std::string& out, const std::vector<LayupPly>& plies, size_t first, size_t last,
                  int shared_material, const std::vector<std::string>& names) {
  char buffer[kMaxNumberText];
  for (size_t k = first; k < last;) {
    size_t run = 1;
    while (k + run < last && same_ply(plies[k + run], plies[k])) ++run;
    if (k > first) out += '/';
    // A zero angle is written "0" whatever its sign.
    const float angle = plies[k].angle_deg == 0 ? 0.0f : plies[k].angle_deg;
    out += write_shortest(buffer, angle);
    if (run > 1) out.append(1, '_').append(std::to_string(run));
    if (shared_material == 0) append_material(out, plies[k].material, names);
    k += run;
  }
}

}  // namespace

std::string write_layup_code(const std::vector<LayupPly>& plies,
                             const std::vector<std::string>& names) {
  const size_t n = plies.size();
  if (n == 0) return {};
  // Becomes 0 when any two plies differ in material, which tells append_plies to write a material
  // on every run.
  int shared_material = plies[0].material;
  for (const LayupPly& ply : plies) {
    if (ply.material != shared_material) shared_material = 0;
  }
  std::string out = "[";
  // An even stack that reads the same from both ends is written as its first half with "]s". For
  // example, 0, 90, 90, 0 becomes "[0/90]s".
  bool mirrored = n % 2 == 0;
  for (size_t k = 0; mirrored && k < n / 2; ++k) mirrored = same_ply(plies[k], plies[n - 1 - k]);
  // The shortest group that repeats to the whole stack.
  size_t period = n;
  // Tries each divisor of n in rising order and keeps the first one whose shift by p leaves the
  // stack unchanged. For example, 0, 90, 0, 90, 0, 90 is not a mirror and has period 2, so it
  // becomes "[0/90]3".
  for (size_t p = 1; p < n && period == n; ++p) {
    if (n % p != 0) continue;
    bool repeats = true;
    for (size_t k = p; k < n && repeats; ++k) repeats = same_ply(plies[k], plies[k - p]);
    if (repeats) period = p;
  }
  if (mirrored) {
    append_plies(out, plies, 0, n / 2, shared_material, names);
    out += "]s";
  } else if (period < n) {
    append_plies(out, plies, 0, period, shared_material, names);
    out.append(1, ']').append(std::to_string(n / period));
  } else {
    append_plies(out, plies, 0, n, shared_material, names);
    out += "]";
  }
  // A shared material 1 is left out because the plain parser reads a code without a material as
  // material 1. A shared 0 means the materials were already written per run.
  if (shared_material > 1 || shared_material < 0) append_material(out, shared_material, names);
  return out;
}

void put_layup(const std::vector<LayupPly>& plies, LaminateProblem& problem) {
  // Copies material and angle into plies 1..ply_count, in order.
  problem.ply_count = static_cast<int>(plies.size());
  for (int k = 1; k <= problem.ply_count; ++k) {
    problem.plies(k).material = plies[static_cast<size_t>(k - 1)].material;
    problem.plies(k).angle_deg = plies[static_cast<size_t>(k - 1)].angle_deg;
  }
}

}  // namespace quarven
