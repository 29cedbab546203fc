// Serialising the world record through its field visitor.
#include "core/world_json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Turns the world record into JSON text, into a flat byte image and back, and into a hash of that
// image. VisitWorld hands each field to a visitor, whose Value picks the form by type at compile
// time and goes into nested records through VisitRecord. One ByteWalk serves both writing and
// reading, so the two directions agree on field order. The JSON goes one way only.
void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Gathers comma-separated members without the enclosing braces; first holds back the comma before
// the first one.
struct JsonWriter {
  std::string out;
  bool first = true;

  template <typename T>
  void Value(T& v) {
    if constexpr (std::is_same_v<T, Boolean>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, Single>) {
      // JSON has no form for infinity or NaN.
      if (!std::isfinite(v)) {
        out += "null";
      } else {
        char buf[32];
        // Writes the shortest text that reads back as the same value, with no terminator, hence
        // the append up to r.ptr.
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
      }
    } else if constexpr (std::is_same_v<T, String>) {
      AppendJsonString(out, v);
    } else if constexpr (std::is_arithmetic_v<T>) {
      out += std::to_string(v);
    } else if constexpr (std::is_array_v<T>) {
      out += '[';
      // The extent is that of the outermost dimension; further dimensions recurse into nested
      // brackets.
      for (size_t i = 0; i < std::extent_v<T>; ++i) {
        if (i != 0) out += ',';
        Value(v[i]);
      }
      out += ']';
    } else {
      // A fresh writer gives the nested object its own first flag, so its commas don't depend on
      // the outer ones.
      JsonWriter inner;
      VisitRecord(v, inner);
      out += '{';
      out += inner.out;
      out += '}';
    }
  }

  template <typename T>
  void operator()(const char* name, T& v) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
    Value(v);
  }
};

// Walks every field in the canonical byte order: fixed-size values as their
// bytes, strings as a 32-bit length and their bytes. Io moves the bytes, out
// of the record (ByteWriter) or into it (ByteReader).
template <typename Io>
struct ByteWalk {
  Io& io;

  template <typename T>
  void Value(T& v) {
    if constexpr (std::is_same_v<T, String>) {
      io.Text(v);
    } else if constexpr (std::is_same_v<T, Boolean> || std::is_arithmetic_v<T>) {
      io.Raw(&v, sizeof v);
    } else if constexpr (std::is_array_v<T>) {
      using Element = std::remove_all_extents_t<T>;
      if constexpr (std::is_arithmetic_v<Element> || std::is_same_v<Element, Boolean>) {
        // Arrays of plain values move as one block, whatever their dimensions: 3 by 4 four-byte
        // values are 48 bytes.
        io.Raw(&v, sizeof v);
      } else {
        for (size_t i = 0; i < std::extent_v<T>; ++i) Value(v[i]);
      }
    } else {
      VisitRecord(v, *this);
    }
  }
  template <typename T>
  void operator()(const char*, T& v) {
    Value(v);
  }
};

struct ByteWriter {
  std::vector<uint8_t>& out;

  void Raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  void Text(const String& v) {
    // "abc" takes seven bytes: four of length, three of text.
    const uint32_t n = static_cast<uint32_t>(v.size());
    Raw(&n, sizeof n);
    Raw(v.data(), v.size());
  }
};

// Bounds-checked: a short or malformed image sets ok to false and stops reading.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool ok = true;

  bool Raw(void* p, size_t n) {
    // Since at never passes size, the subtraction cannot wrap, as at + n could. After one failure
    // every later read is refused and its field keeps its value.
    if (!ok || n > size - at) return ok = false;
    std::memcpy(p, data + at, n);
    at += n;
    return true;
  }
  void Text(String& v) {
    uint32_t n = 0;
    // The length is checked against the bytes left before the string is sized from it.
    if (!Raw(&n, sizeof n) || n > size - at) {
      ok = false;
      return;
    }
    v.assign(reinterpret_cast<const char*>(data + at), n);
    at += n;
  }
};

}  // namespace

// Succeeds only if every read fitted and no bytes are left over. Fields are filled in place, so on
// false the world may be partly overwritten.
bool WorldFromBytes(World& world, const uint8_t* data, size_t size) {
  ByteReader reader{data, size};
  ByteWalk<ByteReader> walk{reader};
  VisitWorld(world, walk);
  return reader.ok && reader.at == size;
}

// The caller supplies the braces around the members.
std::string WorldJsonMembers(World& world) {
  JsonWriter writer;
  writer.out.reserve(1 << 20);
  VisitWorld(world, writer);
  return writer.out;
}

void WorldBytes(World& world, std::vector<uint8_t>& out) {
  out.clear();
  ByteWriter writer{out};
  ByteWalk<ByteWriter> walk{writer};
  VisitWorld(world, walk);
}

uint64_t WorldHash(World& world) {
  // Kept per thread, so later calls reuse its capacity.
  static thread_local std::vector<uint8_t> bytes;
  bytes.reserve(1 << 20);
  WorldBytes(world, bytes);
  // A word-at-a-time multiply-xor hash: fast and stable across runs.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  size_t i = 0;
  // Whole words first, then the tail: 20 bytes make two words and four single bytes.
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, &bytes[i], 8);
    h = (h ^ w) * 0x100000001B3ull;
    // Multiplication carries changes only upwards; the shift brings high bits back down.
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  h ^= h >> 32;
  return h;
}
