// The replay file: a small text header and three length-prefixed sections
// (the settings file's text, the world record when the game started, and the
// zlib-compressed stream of everything the game asked of its platform).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Format 2: the world record holds the zoom surfaces' visibility (there is no
// zoom line) and no longer the music folder's descriptor.
constexpr int kReplayFormatVersion = 2;

struct ReplayFile {
  std::string gameVersion;        // the game's version text
  std::string recordLayout;       // fingerprint of the world record's fields
  std::string started;            // local date and time, "YYYY-MM-DD HH:MM:SS"
  int32_t scene = 0;              // scene reached
  int32_t score = 0;              // score in units of 100 points
  int64_t frames = 0;             // frames presented
  uint32_t randomState = 0;       // the seeded generator when the game started
  std::string settings;           // the settings file's text when the game started
  std::vector<uint8_t> snapshot;  // the world record's canonical bytes at the start key
  std::vector<uint8_t> stream;    // the call stream, uncompressed
};

// The fingerprint of this build's world record: names and sizes of every field.
std::string RecordLayoutFingerprint();

std::string EncodeReplay(const ReplayFile& replay);

// Parses and checks a replay: false with a message for a damaged file, a file
// of another format, or one made by another version of the game.
bool DecodeReplay(std::string_view bytes, ReplayFile& out, std::string& error);

// The stream of calls. Each record is an operation byte and its operands;
// numbers are LEB128 varints (signed ones zigzag-encoded).
namespace replay_op {
constexpr uint8_t kTime = 'T';        // zigzag delta from the previous reading
constexpr uint8_t kKeyUp = 'J';       // key poll answered false; operand: key
constexpr uint8_t kKeyDown = 'K';     // key poll answered true; operand: key
constexpr uint8_t kWidth = 'W';       // outer width in units, 8 bytes
constexpr uint8_t kHeight = 'H';      // outer height in units, 8 bytes
constexpr uint8_t kMaximized = 'X';   // operand 0 or 1
constexpr uint8_t kEventKey = 'k';    // key-down event: key, modifier mask
constexpr uint8_t kEventMouse = 'm';  // mouse-down event: button, mask, x and y as 4-byte floats
constexpr uint8_t kEventResize = 'r';
constexpr uint8_t kEventClose = 'c';
constexpr uint8_t kEventControl = 'p';  // panel control: kind, control name, value
constexpr uint8_t kDispatchEnd = 'D';   // one event dispatch ended
constexpr uint8_t kReply = 'R';         // music status reply: text
constexpr uint8_t kPresent = 'P';       // one frame presented
constexpr uint8_t kHash = 'h';          // world hash after the last present, 8 bytes
constexpr uint8_t kEnd = 'Z';           // the game ended; world hash, 8 bytes
}  // namespace replay_op

class ReplayStreamWriter {
 public:
  explicit ReplayStreamWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Op(uint8_t op) { out_.push_back(op); }
  void Unsigned(uint64_t v);
  void Signed(int64_t v) { Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Fixed(const void* p, size_t n);
  void Text(std::string_view s);

 private:
  std::vector<uint8_t>& out_;
};

// Reads the stream; any read past its end or of an out-of-range value sets
// failed() and returns zeros, so a damaged stream never reads out of bounds.
class ReplayStreamReader {
 public:
  ReplayStreamReader() = default;
  explicit ReplayStreamReader(const std::vector<uint8_t>* in) : in_(in) {}
  bool AtEnd() const { return in_ == nullptr || at_ >= in_->size(); }
  int PeekOp() const { return AtEnd() ? -1 : (*in_)[at_]; }
  uint8_t Op();
  uint64_t Unsigned();
  int64_t Signed();
  void Fixed(void* p, size_t n);
  std::string Text();
  bool failed() const { return failed_; }
  size_t position() const { return at_; }

 private:
  const std::vector<uint8_t>* in_ = nullptr;
  size_t at_ = 0;
  bool failed_ = false;
};
