// RIFF "WAVE" writer and note-name parsing shared by the sound and music generators.
#include "wav_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace audiotools {
namespace {

// Turns float samples into PCM WAV images, moves whole files in and out of memory, and parses
// notes and numbers. EncodeWav writes the header and samples strictly in file order through the
// Put helpers, which emit the low byte first whatever the host's byte order. ParseFrequency tries
// a note name before a plain number. Text that doesn't parse comes back as an empty optional or
// false.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate, int bits) {
  const uint32_t bytesPerSample = bits == 16 ? 2 : 1;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
  // The RIFF size counts the pad byte but the data chunk's own size does not: three 8-bit mono
  // samples give dataSize 3, padded 4 and a RIFF size of 40.
  const uint32_t padded = dataSize + (dataSize & 1);
  std::vector<uint8_t> out;
  out.reserve(44 + padded);
  PutTag(out, "RIFF");
  PutU32(out, 36 + padded);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, static_cast<uint32_t>(channels));
  PutU32(out, static_cast<uint32_t>(rate));
  PutU32(out, static_cast<uint32_t>(rate) * static_cast<uint32_t>(channels) * bytesPerSample);
  PutU16(out, static_cast<uint32_t>(channels) * bytesPerSample);
  PutU16(out, static_cast<uint32_t>(bits));
  PutTag(out, "data");
  PutU32(out, dataSize);
  for (float s : samples) {
    const double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
    if (bits == 16) {
      // Scaling by 32767 keeps the range symmetric, so -1.0 becomes -32767. The casts keep the
      // two's complement bits: -1 is written as FF FF.
      const long q = std::lround(v * 32767.0);
      PutU16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
    } else {
      // 8-bit samples are unsigned around 128, so the clamped range lands on 1 to 255 and silence
      // on 128.
      out.push_back(static_cast<uint8_t>(std::lround(v * 127.0) + 128));
    }
  }
  if (dataSize & 1) out.push_back(0);  // chunks are word aligned
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::optional<int> ParseNoteNumber(const std::string& text) {
  if (text.size() < 2) return std::nullopt;
  // Octaves start at C, so A and B sit at the top of theirs.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Accidentals add up: "Bb3" is 11 - 1 = 10, then (3 + 1) * 12 + 10 = 58.
  while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
    semitone += text[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  bool negative = false;
  if (text[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one digit must end the text, so octaves run from -9 to 9.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const int octave = (text[i] - '0') * (negative ? -1 : 1);
  return (octave + 1) * 12 + semitone;
}

double NoteNumberToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

std::optional<double> ParseFrequency(const std::string& text) {
  if (auto note = ParseNoteNumber(text)) return NoteNumberToHz(*note);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Trailing characters fail the end test; the negated comparison turns away NaN along with
  // negative values.
  if (end != text.c_str() + text.size() || !(v >= 0.0)) return std::nullopt;
  return v;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // out is overwritten even when the result is false.
  return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace audiotools
