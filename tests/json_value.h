// A small JSON reader for the driver's state files: objects, arrays, strings
// with their escapes, numbers, true, false and null; fields found by path.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Turns JSON text into a tree of values and looks up its parts by dotted path. Parse runs a Parser
// over the text: Value reads one value and calls itself for array items and member values, while
// the reading methods share the position at and move it past what they take. A scalar stays as
// characters in text_, so a number is never converted and loses no digits. Find then walks the
// finished tree one Step at a time. JsonField does both for a single scalar and keeps the last
// tree between calls.
class JsonValue {
 public:
  enum class Kind { kNull, kBoolean, kNumber, kString, kArray, kObject };

  // The whole text as one value; a fault throws std::runtime_error naming its offset.
  static JsonValue Parse(std::string_view text) {
    Parser p{text};
    JsonValue v = p.Value(0);
    p.SkipSpace();
    // Value stops where the first value ends, so whatever remains is a fault: in "{} {}" the
    // position is 3 of 5 here.
    if (p.at != text.size()) p.Fail("text after the value");
    return v;
  }

  Kind kind() const { return kind_; }
  bool IsScalar() const { return kind_ != Kind::kArray && kind_ != Kind::kObject; }
  // A scalar as text: a string's characters, a number as written, "true", "false" or "null".
  const std::string& Text() const { return text_; }
  const std::vector<JsonValue>& Items() const { return items_; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }

  // The value at a path of member names and array indices joined by dots
  // ("heroShots.0.phase"); nullptr when there is none.
  const JsonValue* Find(std::string_view path) const {
    // The result points into this tree, so it is good only while this value lives unchanged.
    const JsonValue* v = this;
    while (v != nullptr) {
      const size_t dot = path.find('.');
      const std::string_view step = path.substr(0, dot);
      v = v->Step(step);
      // The last step has no dot after it. With "a." the loop goes round once more with an empty
      // step, which only a member with an empty name can match.
      if (dot == std::string_view::npos) break;
      path.remove_prefix(dot + 1);
    }
    return v;
  }

 private:
  const JsonValue* Step(std::string_view step) const {
    if (kind_ == Kind::kObject) {
      for (const auto& [name, value] : members_) {
        if (name == step) return &value;
      }
      return nullptr;
    }
    // An empty step would skip the digit loop and pass as index 0, so it is refused first.
    if (kind_ != Kind::kArray || step.empty()) return nullptr;
    size_t index = 0;
    for (const char c : step) {
      // Stopping once index exceeds the item count keeps the multiplication below from overflowing
      // on a long row of digits.
      if (c < '0' || c > '9' || index > items_.size()) return nullptr;
      index = index * 10 + static_cast<size_t>(c - '0');
    }
    return index < items_.size() ? &items_[index] : nullptr;
  }

  struct Parser {
    std::string_view text;
    size_t at = 0;

    [[noreturn]] void Fail(const std::string& what) const {
      throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at));
    }
    void SkipSpace() {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    }
    // Leading space is skipped even when c does not follow, so callers need no SkipSpace before
    // punctuation.
    bool Take(char c) {
      SkipSpace();
      if (at < text.size() && text[at] == c) {
        ++at;
        return true;
      }
      return false;
    }
    void Expect(char c) {
      if (!Take(c)) Fail(std::string("'") + c + "' expected");
    }
    bool TakeWord(std::string_view word) {
      if (text.substr(at, word.size()) != word) return false;
      at += word.size();
      return true;
    }

    JsonValue Value(int depth) {
      // Bounds the recursion, and with it the stack: the outermost value has depth 0, so 65 nested
      // arrays pass and the 66th fails.
      if (depth > 64) Fail("nesting too deep");
      SkipSpace();
      if (at >= text.size()) Fail("value expected");
      JsonValue v;
      const char c = text[at];
      if (c == '{') {
        ++at;
        v.kind_ = Kind::kObject;
        // The empty object is settled before the loop, so inside it a member must follow the brace
        // and each comma; "{\"a\":1,}" fails on the missing name.
        if (Take('}')) return v;
        do {
          SkipSpace();
          if (at >= text.size() || text[at] != '"') Fail("member name expected");
          std::string name = String();
          // Refusing a repeated name means Step can return the first match without ambiguity.
          for (const auto& member : v.members_) {
            if (member.first == name) Fail("member \"" + name + "\" twice");
          }
          Expect(':');
          v.members_.emplace_back(std::move(name), Value(depth + 1));
        } while (Take(','));
        Expect('}');
      } else if (c == '[') {
        ++at;
        v.kind_ = Kind::kArray;
        if (Take(']')) return v;
        do {
          // After a comma Value must find something, so "[1,]" fails at the closing bracket.
          v.items_.push_back(Value(depth + 1));
        } while (Take(','));
        Expect(']');
      } else if (c == '"') {
        v.kind_ = Kind::kString;
        v.text_ = String();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        v.kind_ = Kind::kNumber;
        v.text_ = Number();
      } else {
        for (const char* word : {"true", "false", "null"}) {
          // A longer word such as "trueish" matches here, and its tail is left for the caller to
          // refuse.
          if (!TakeWord(word)) continue;
          v.kind_ = word[0] == 'n' ? Kind::kNull : Kind::kBoolean;
          v.text_ = word;
          return v;
        }
        Fail("value expected");
      }
      return v;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
    std::string Number() {
      const size_t start = at;
      const auto digits = [&] {
        const size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - from;
      };
      // Value calls this only on a minus or a digit, so text[at] exists.
      if (text[at] == '-') ++at;
      // A leading zero ends the integer part: "01" gives "0", and the 1 is then refused as text
      // after the value.
      if (at < text.size() && text[at] == '0') {
        ++at;
      } else if (digits() == 0) {
        Fail("digit expected");
      }
      if (at < text.size() && text[at] == '.') {
        ++at;
        if (digits() == 0) Fail("digit expected after the point");
      }
      if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digits() == 0) Fail("digit expected in the exponent");
      }
      return std::string(text.substr(start, at - start));
    }

    uint32_t Hex4() {
      // Checked once for all four digits, so the loop can read without looking for the end.
      if (at + 4 > text.size()) Fail("four hex digits expected");
      uint32_t v = 0;
      for (int i = 0; i < 4; ++i) {
        const char c = text[at++];
        v <<= 4;
        if (c >= '0' && c <= '9') {
          v |= static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
          v |= static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
          v |= static_cast<uint32_t>(c - 'A' + 10);
        } else {
          Fail("hex digit expected");
        }
      }
      return v;
    }

    // Writes one to four bytes by the size of cp, six bits in each byte after the first. U+00E9
    // becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    static void AppendUtf8(std::string& out, uint32_t cp) {
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    }

    // A string from its opening quote; escapes decoded, other bytes kept as they are.
    std::string String() {
      // Steps over the quote without looking at it; both callers have already seen it.
      ++at;
      std::string out;
      while (true) {
        if (at >= text.size()) Fail("unterminated string");
        const char c = text[at++];
        if (c == '"') return out;
        // The cast matters where char is signed: bytes from 0x80 up would be negative and UTF-8
        // text would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
        if (c != '\\') {
          out += c;
          continue;
        }
        if (at >= text.size()) Fail("unterminated string");
        const char e = text[at++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            uint32_t cp = Hex4();
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              // A high surrogate takes the low one that must follow it.
              if (!TakeWord("\\u")) Fail("low surrogate expected");
              const uint32_t low = Hex4();
              if (low < 0xDC00 || low > 0xDFFF) Fail("low surrogate expected");
              // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
              // 0x1F600; the highest pair gives 0x10FFFF, which fits four UTF-8 bytes.
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
              Fail("lone low surrogate");
            }
            AppendUtf8(out, cp);
            break;
          }
          default:
            // Steps back so that the reported offset is that of the escape letter.
            --at;
            Fail("unknown escape");
        }
      }
    }
  };

  Kind kind_ = Kind::kNull;
  // Matches the default kind, so a fresh JsonValue is a complete null. Arrays and objects keep
  // this text too, so ask IsScalar before using Text.
  std::string text_ = "null";
  std::vector<JsonValue> items_;
  std::vector<std::pair<std::string, JsonValue>> members_;
};

// The text of the scalar at path in a JSON text ("" when absent or not a
// scalar). The last text parsed is kept, so that looking up several fields
// of one state file parses it once.
inline std::string JsonField(const std::string& json, const std::string& path) {
  static std::string lastText;
  static JsonValue lastValue;
  if (lastText.empty() || json != lastText) {
    // Parsed before lastText changes: if Parse throws, the old text and its tree still belong
    // together.
    lastValue = JsonValue::Parse(json);
    lastText = json;
  }
  const JsonValue* v = lastValue.Find(path);
  return v != nullptr && v->IsScalar() ? v->Text() : "";
}
