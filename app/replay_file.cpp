// Writing and checking replay files.
#include "app/replay_file.h"

#include <zlib.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <type_traits>

#include "base/version.h"
#include "base/world.h"

namespace {

// The format number follows this text directly on the first line, so DecodeReplay can tell a
// foreign file from a replay of another format.
constexpr std::string_view kMagic = "zenkubo-vs-tarupon replay ";
// Bounds that no honest replay comes near; a file claiming more is refused
// before anything is allocated for it.
constexpr uint64_t kMaxSettings = 16u << 20;
// This bound and the next apply to the raw sizes, which Decompress allocates in full before it
// inflates anything.
constexpr uint64_t kMaxSnapshot = 64u << 20;
constexpr uint64_t kMaxStream = 1u << 30;

// Computes a 64-bit FNV-1a hash over field names and types, never over values. Renaming,
// reordering or resizing a field of the world record therefore changes the fingerprint, while two
// worlds of one build always agree.
struct LayoutHasher {
  uint64_t h = 0xCBF29CE484222325ull;
  void Mix(std::string_view s) {
    for (const char c : s) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    // The closing 0xFF marks where a string ends. Without it "ab" then "c" would hash the same as
    // "a" then "bc".
    h = (h ^ 0xFF) * 0x100000001B3ull;
  }
  template <typename T>
  void Type() {
    if constexpr (std::is_array_v<T>) {
      // An array adds its length and then its element type once, so changing either one changes
      // the hash.
      Mix("[" + std::to_string(std::extent_v<T>) + "]");
      Type<std::remove_extent_t<T>>();
    } else if constexpr (std::is_same_v<T, String>) {
      Mix("string");
    } else if constexpr (std::is_same_v<T, Boolean> || std::is_arithmetic_v<T>) {
      // Size and kind stand for the type: a double gives "8f" and an int32_t "4i". Signedness is
      // left out, so uint32_t also gives "4i".
      Mix(std::to_string(sizeof(T)) + (std::is_floating_point_v<T> ? "f" : "i"));
    } else {
      // VisitRecord needs an object to walk, so a default one is made. The braces keep nested
      // fields from hashing like fields of the enclosing record.
      T record{};
      Mix("{");
      VisitRecord(record, *this);
      Mix("}");
    }
  }
  template <typename T>
  void operator()(const char* name, T&) {
    Mix(name);
    Type<T>();
  }
};

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// compress2 takes the buffer's capacity in size and writes the real length back, hence the resize.
// On failure out is left as it was.
bool Compress(const std::vector<uint8_t>& in, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  std::string buf(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(buf.data()), &size, in.data(), static_cast<uLong>(in.size()), 6) != Z_OK) {
    return false;
  }
  buf.resize(size);
  out = std::move(buf);
  return true;
}

// A cursor over the file's bytes.
class Parser {
 public:
  explicit Parser(std::string_view bytes) : s_(bytes) {}

  // A missing newline or a line over 4096 bytes fails and leaves the cursor where it was.
  bool Line(std::string& line) {
    const size_t nl = s_.find('\n', at_);
    if (nl == std::string_view::npos || nl - at_ > 4096) return false;
    line.assign(s_.substr(at_, nl - at_));
    at_ = nl + 1;
    return true;
  }
  // "key value" with the expected key.
  bool Field(std::string_view key, std::string& value) {
    std::string line;
    // The length test comes first because line[key.size()] is read last. The space must follow the
    // key at once, so "scores 5" does not pass for "score".
    if (!Line(line) || line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != ' ') {
      return false;
    }
    value = line.substr(key.size() + 1);
    return true;
  }
  template <typename T>
  bool Number(std::string_view key, T& out) {
    std::string value;
    if (!Field(key, value)) return false;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), out);
    // The number must fill the whole value: "12x" stops early and fails, and a number too large
    // for the type fails through ec.
    return r.ec == std::errc() && r.ptr == value.data() + value.size();
  }
  // size bytes followed by a newline.
  bool Block(uint64_t size, std::string_view& out) {
    // Sizes are compared by subtraction because at_ + size could wrap for a huge size. The first
    // test also keeps the second subtraction from going below zero. The block may contain newlines
    // itself, since its length decides where it ends.
    if (size > s_.size() - at_ || s_.size() - at_ - size < 1 || s_[at_ + size] != '\n') return false;
    out = s_.substr(at_, size);
    at_ += size + 1;
    return true;
  }
  bool AtEnd() const { return at_ == s_.size(); }

 private:
  std::string_view s_;
  size_t at_ = 0;
};

// Data that inflates to more than rawSize fails in uncompress, and data that inflates to less
// fails the size comparison. Zero is handled apart, since either no bytes or a zlib stream of
// nothing is accepted for it.
bool Decompress(std::string_view in, uint64_t rawSize, std::vector<uint8_t>& out) {
  out.assign(rawSize, 0);
  uLongf size = static_cast<uLongf>(rawSize);
  if (rawSize == 0)
    return in.empty() || uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(in.data()),
                                    static_cast<uLong>(in.size())) == Z_OK;
  return uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size())) ==
             Z_OK &&
         size == rawSize;
}

// Walks the stream's records: every operation known, every operand whole, and
// the end record last. A stream that fails is damaged rather than a game
// that went another way.
bool StreamIsWellFormed(const std::vector<uint8_t>& stream, size_t& badAt) {
  namespace op = replay_op;
  ReplayStreamReader r(&stream);
  uint8_t scratch[8];
  while (!r.AtEnd()) {
    // Remembers where the record starts, so a failure further into its operands is still reported
    // at its operation byte.
    badAt = r.position();
    switch (r.Op()) {
      case op::kTime:
        r.Signed();
        break;
      case op::kKeyUp:
      case op::kKeyDown:
        r.Unsigned();
        break;
      case op::kWidth:
      case op::kHeight:
      case op::kHash:
        r.Fixed(scratch, 8);
        break;
      case op::kMaximized:
        r.Fixed(scratch, 1);
        break;
      case op::kEventKey:
        r.Unsigned();
        r.Unsigned();
        break;
      case op::kEventMouse:
        r.Unsigned();
        r.Unsigned();
        r.Fixed(scratch, 8);
        break;
      case op::kEventResize:
      case op::kEventClose:
      case op::kDispatchEnd:
      case op::kPresent:
        break;
      case op::kEventControl:
        r.Text();
        r.Text();
        r.Signed();
        break;
      case op::kReply:
        r.Text();
        break;
      case op::kEnd:
        r.Fixed(scratch, 8);
        // Bytes after the end record make the stream invalid, because playback stops at that
        // record and would never reach them.
        return !r.failed() && r.AtEnd();
      default:
        return false;
    }
    if (r.failed()) return false;
  }
  // An empty stream also ends up here, with position 0.
  badAt = stream.size();
  return false;  // no end record
}

}  // namespace

std::string RecordLayoutFingerprint() {
  // Computed on the first call and kept, since the layout cannot change while the program runs.
  static const std::string fingerprint = [] {
    auto world = std::make_unique<World>();
    LayoutHasher hasher;
    VisitWorld(*world, hasher);
    return Hex(hasher.h);
  }();
  return fingerprint;
}

// The lines must stay in the order in which DecodeReplay asks for them, as its parser never looks
// ahead or back. Any change here needs the same change there.
std::string EncodeReplay(const ReplayFile& r) {
  std::string snapshot, stream;
  Compress(r.snapshot, snapshot);
  Compress(r.stream, stream);
  std::string out;
  out.reserve(snapshot.size() + stream.size() + r.settings.size() + 512);
  out += std::string(kMagic) + std::to_string(kReplayFormatVersion) + "\n";
  out += "game " + r.gameVersion + "\n";
  out += "layout " + r.recordLayout + "\n";
  out += "started " + r.started + "\n";
  out += "scene " + std::to_string(r.scene) + "\n";
  out += "score " + std::to_string(r.score) + "\n";
  out += "frames " + std::to_string(r.frames) + "\n";
  out += "random " + std::to_string(r.randomState) + "\n";
  // The size counts the settings text alone, not the newline after it: "hello" is written as
  // "settings 5", a newline, "hello" and a newline.
  out += "settings " + std::to_string(r.settings.size()) + "\n" + r.settings + "\n";
  // The packed size comes first and the raw size second. The reader needs the first to find the
  // block's end and the second to size its buffer.
  out +=
      "snapshot " + std::to_string(snapshot.size()) + " " + std::to_string(r.snapshot.size()) + "\n" + snapshot + "\n";
  out += "stream " + std::to_string(stream.size()) + " " + std::to_string(r.stream.size()) + "\n" + stream + "\n";
  out += "end\n";
  return out;
}

// Fields are stored in out as they are read, so after a false return it may be partly filled and
// should not be used.
bool DecodeReplay(std::string_view bytes, ReplayFile& out, std::string& error) {
  Parser p(bytes);
  std::string line;
  if (!p.Line(line) || line.compare(0, kMagic.size(), kMagic) != 0) {
    error = "not a replay file";
    return false;
  }
  // Tested before any other line is read, since another format may have other lines. The
  // comparison is of text, so "02" is not taken for 2.
  if (line.substr(kMagic.size()) != std::to_string(kReplayFormatVersion)) {
    error = "replay format '" + line.substr(kMagic.size()) + "' is not supported (this game reads format " +
            std::to_string(kReplayFormatVersion) + ")";
    return false;
  }
  auto damaged = [&](const std::string& what) {
    error = "damaged replay: " + what;
    return false;
  };
  if (!p.Field("game", out.gameVersion)) return damaged("no game version");
  if (!p.Field("layout", out.recordLayout)) return damaged("no record layout");
  // The layout is compared as well as the version, because two builds with the same version text
  // could still differ in their world fields, and the snapshot would then not fit.
  if (out.gameVersion != kVersionText || out.recordLayout != RecordLayoutFingerprint()) {
    error = "replay made by another version of the game (" + out.gameVersion + ", record " + out.recordLayout +
            "); this is version " + kVersionText + ", record " + RecordLayoutFingerprint();
    return false;
  }
  if (!p.Field("started", out.started)) return damaged("no start time");
  if (!p.Number("scene", out.scene) || !p.Number("score", out.score) || !p.Number("frames", out.frames) ||
      !p.Number("random", out.randomState)) {
    return damaged("bad header numbers");
  }
  uint64_t settingsSize = 0;
  std::string_view block;
  if (!p.Number("settings", settingsSize) || settingsSize > kMaxSettings || !p.Block(settingsSize, block)) {
    return damaged("bad settings section");
  }
  out.settings.assign(block);
  // Reads a line such as "snapshot 1200 5000" and then 1200 packed bytes that must inflate to
  // 5000. The raw size is checked against its bound before Decompress allocates; the packed size
  // needs none, since Block refuses more than the file holds.
  auto section = [&](std::string_view name, uint64_t maxRaw, std::vector<uint8_t>& raw) {
    std::string sizes;
    if (!p.Field(name, sizes)) return false;
    uint64_t packed = 0, rawSize = 0;
    const char* end = sizes.data() + sizes.size();
    auto r1 = std::from_chars(sizes.data(), end, packed);
    if (r1.ec != std::errc() || r1.ptr == end || *r1.ptr != ' ') return false;
    auto r2 = std::from_chars(r1.ptr + 1, end, rawSize);
    if (r2.ec != std::errc() || r2.ptr != end || rawSize > maxRaw) return false;
    return p.Block(packed, block) && Decompress(block, rawSize, raw);
  };
  if (!section("snapshot", kMaxSnapshot, out.snapshot)) return damaged("bad snapshot section");
  if (!section("stream", kMaxStream, out.stream)) return damaged("bad stream section");
  // Checking the records here means that a mismatch found later, while playing, points to the game
  // taking another course and not to a broken file.
  if (size_t at = 0; !StreamIsWellFormed(out.stream, at)) return damaged("bad record at byte " + std::to_string(at));
  if (!p.Line(line) || line != "end" || !p.AtEnd()) return damaged("no end line");
  return true;
}

// Writes seven bits at a time, lowest first, with the top bit set on all but the last byte. 300
// becomes 0xAC 0x02: its low seven bits are 0x2C, and 300 >> 7 is 2.
void ReplayStreamWriter::Unsigned(uint64_t v) {
  while (v >= 0x80) {
    out_.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out_.push_back(static_cast<uint8_t>(v));
}

// Copies the bytes in the machine's own order; the reader's Fixed copies them back the same way.
void ReplayStreamWriter::Fixed(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  out_.insert(out_.end(), b, b + n);
}

void ReplayStreamWriter::Text(std::string_view s) {
  Unsigned(s.size());
  Fixed(s.data(), s.size());
}

// The 0 returned at the end matches no operation code, so a caller's switch takes its default
// branch.
uint8_t ReplayStreamReader::Op() {
  if (AtEnd()) {
    failed_ = true;
    return 0;
  }
  return (*in_)[at_++];
}

// Ten bytes are enough for 64 bits, so a tenth byte that still asks for more counts as failure, as
// does running out of input.
uint64_t ReplayStreamReader::Unsigned() {
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (AtEnd()) break;
    const uint8_t b = (*in_)[at_++];
    v |= static_cast<uint64_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) return v;
  }
  failed_ = true;
  return 0;
}

int64_t ReplayStreamReader::Signed() {
  const uint64_t u = Unsigned();
  // The low bit selects the sign: the second operand is 0 for an even u and all ones for an odd
  // one. So 4 gives 2, and 3 gives 1 with all bits flipped, which is -2.
  return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
}

void ReplayStreamReader::Fixed(void* p, size_t n) {
  if (in_ == nullptr || n > in_->size() - at_) {
    failed_ = true;
    // Moving the cursor to the end makes AtEnd true, so a loop that reads until the end still
    // stops after a failure.
    at_ = in_ == nullptr ? 0 : in_->size();
    std::memset(p, 0, n);
    return;
  }
  std::memcpy(p, in_->data() + at_, n);
  at_ += n;
}

std::string ReplayStreamReader::Text() {
  const uint64_t n = Unsigned();
  // The length is checked against the bytes left before the string is built, so a damaged length
  // cannot cause a huge allocation.
  if (failed_ || in_ == nullptr || n > in_->size() - at_) {
    failed_ = true;
    return {};
  }
  std::string s(reinterpret_cast<const char*>(in_->data() + at_), n);
  at_ += n;
  return s;
}
