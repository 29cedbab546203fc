// Sound kit and music device for the headless driver.
#include "platform/recording_audio.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/music_command.h"
#include "platform/riff_wave.h"

// Answers sound and music calls with log entries and enough state to report what would be playing.
// Sound handles index a list of labels, filled only for data that ParseRiffWave accepts. For
// music, an open starts a background measurement that walks the file's MPEG frame headers and adds
// up their samples. SendCommand then compares that length with the time since the last play, so
// status is worked out when asked and no timer runs. The alias must be opened before it is played,
// and the length is read only after its task has been waited for.
int32_t RecordingSoundKit::dsCreateRes(std::span<const uint8_t> bytes, int16_t /*copies*/, std::string_view label) {
  if (!ParseRiffWave(bytes)) return 0;
  labels_.emplace_back(std::string(label));
  // The size after the append is the handle, so the first sound gets 1 and 0 stays free to mean
  // failure.
  return static_cast<int32_t>(labels_.size());
}

void RecordingSoundKit::dsPlay(int32_t& handle) {
  if (handle <= 0 || static_cast<size_t>(handle) > labels_.size()) return;
  const auto& label = labels_[static_cast<size_t>(handle) - 1];
  if (label) log_("sound", *label);
}

void RecordingSoundKit::dsFree(int32_t& handle) {
  // The slot is emptied, not erased, because erasing would shift the later labels away from their
  // handles.
  if (handle > 0 && static_cast<size_t>(handle) <= labels_.size()) labels_[static_cast<size_t>(handle) - 1].reset();
  handle = 0;
}

// Numbering starts again at 1 after this, so a handle kept from before may name a newer sound.
void RecordingSoundKit::dsQuit() { labels_.clear(); }

namespace {

struct FrameHeader {
  uint32_t length = 0;   // bytes, header included
  uint32_t samples = 0;  // per channel
  uint32_t rate = 0;
};

// Decodes the four header bytes at p; nothing for a reserved or free-format header.
std::optional<FrameHeader> ReadFrameHeader(const uint8_t* p) {
  // A header starts with eleven set bits: all of the first byte and the top three of the second.
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  static constexpr uint16_t kBitrates[2][3][15] = {
      // MPEG-1: layers I, II, III
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      // MPEG-2 and 2.5: layers I, II, III
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static constexpr uint32_t kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int layerNo = 4 - layer;  // 1, 2 or 3
  const uint32_t kbps = kBitrates[mpeg1 ? 0 : 1][layerNo - 1][bitrateIndex];
  FrameHeader h;
  // The lower versions halve or quarter the MPEG-1 rate: index 0 gives 44100, 22050 for version 2
  // and 11025 for 2.5.
  h.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  if (layerNo == 1) {
    h.samples = 384;
    h.length = (12 * kbps * 1000 / h.rate + padding) * 4;
  } else {
    h.samples = layerNo == 3 && !mpeg1 ? 576 : 1152;
    // Integer division drops the fraction, as the format expects: 1152 samples at 128 kbps and
    // 44100 Hz give 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    h.length = h.samples / 8 * kbps * 1000 / h.rate + padding;
  }
  // MpegDurationMs steps by this length, so a zero here would keep its loop from advancing.
  if (h.length < 4) return std::nullopt;
  return h;
}

// A LAME/Xing header frame carries no sound.
bool IsInfoFrame(std::span<const uint8_t> frame) {
  // The tag's offset depends on version and channel mode, so the search tries each start from just
  // after the header up to byte 63.
  for (size_t i = 4; i + 4 <= frame.size() && i < 64; ++i)
    if (std::memcmp(frame.data() + i, "Xing", 4) == 0 || std::memcmp(frame.data() + i, "Info", 4) == 0) return true;
  return false;
}

}  // namespace

std::optional<int64_t> MpegDurationMs(std::span<const uint8_t> bytes) {
  size_t at = 0;
  if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
    // The tag size holds seven bits per byte: 00 00 02 01 means 2 * 128 + 1 = 257, so the audio
    // starts at 267, or at 277 when the footer flag is set.
    const size_t size = (static_cast<size_t>(bytes[6] & 0x7F) << 21) | (static_cast<size_t>(bytes[7] & 0x7F) << 14) |
                        (static_cast<size_t>(bytes[8] & 0x7F) << 7) | (bytes[9] & 0x7F);
    at = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
  }
  uint64_t samples = 0;
  uint32_t rate = 0;
  bool first = true;
  size_t frames = 0;
  while (at + 4 <= bytes.size()) {
    const auto h = ReadFrameHeader(bytes.data() + at);
    // A frame counts only when it fits and the next one (or the end) follows it,
    // so stray sync bytes in other data are skipped one byte at a time.
    const bool fits = h && at + h->length <= bytes.size();
    const bool chained =
        fits && (at + h->length + 4 > bytes.size() || ReadFrameHeader(bytes.data() + at + h->length).has_value());
    if (!chained) {
      ++at;
      continue;
    }
    // Only the first accepted frame can be an info frame; it adds no samples but is still stepped
    // over whole.
    if (!(first && IsInfoFrame(bytes.subspan(at, h->length)))) {
      samples += h->samples;
      rate = h->rate;
      ++frames;
    }
    first = false;
    at += h->length;
  }
  if (frames == 0 || rate == 0) return std::nullopt;
  // Multiplying first keeps the milliseconds: 100 frames of 1152 samples at 44100 Hz give 2612.
  return static_cast<int64_t>(samples * 1000 / rate);
}

std::optional<int64_t> MpegFileDurationMs(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Read whole at once: a track is megabytes, too many to take byte by byte.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return MpegDurationMs(bytes);
}

RecordingMusicDevice::RecordingMusicDevice(AudioLog log, std::function<int64_t()> nowMs, DurationOf durationOf)
    : log_(std::move(log)), nowMs_(std::move(nowMs)), durationOf_(std::move(durationOf)) {}

int64_t RecordingMusicDevice::LengthOf(Opened& opened) {
  // The background task writes lengthMs, so it must have finished before the field is read.
  opened.reading.Wait();
  return opened.lengthMs;
}

void RecordingMusicDevice::SendCommand(std::string_view text, std::string* reply) {
  if (reply != nullptr) reply->clear();
  log_("music", text);
  const auto command = ParseMusicCommand(text);
  if (!command) return;
  const std::string& alias = command->alias;
  const auto found = lengths_.find(alias);
  const bool open = found != lengths_.end();
  switch (command->verb) {
    case MusicVerb::Open:
      if (!open) {
        // The file is read while the frames go on: it is not asked for till
        // the alias plays.
        auto opened = std::make_unique<Opened>();
        if (durationOf_) {
          opened->reading = BackgroundTask(
              [of = durationOf_, path = command->path, at = opened.get()] { at->lengthMs = of(path).value_or(0); });
        }
        // Moving the pointer leaves the Opened object where it is, so the address the task
        // captured stays good.
        lengths_[alias] = std::move(opened);
      }
      return;
    case MusicVerb::Play:
      if (!open) return;
      playing_ = alias;
      playStartMs_ = nowMs_();
      return;
    case MusicVerb::Status:
      if (!open || reply == nullptr || command->item != "mode") return;
      *reply = playing_ == alias && nowMs_() - playStartMs_ < LengthOf(*found->second) ? "playing" : "stopped";
      return;
    case MusicVerb::Stop:
    case MusicVerb::Close:
      // Stopping or closing some other alias leaves the current one playing.
      if (open && playing_ == alias) playing_.clear();
      if (command->verb == MusicVerb::Close) lengths_.erase(found);
      return;
  }
}
