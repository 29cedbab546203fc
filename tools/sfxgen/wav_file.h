// RIFF "WAVE" writer and note-name parsing shared by the sound and music generators.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiotools {

// Interleaved float samples in [-1, 1] to a PCM WAV image. bits is 8 (unsigned)
// or 16 (signed little-endian); values outside the range are clamped.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate, int bits);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::optional<std::string> ReadTextFile(const std::string& path);

// "A4" = 440 Hz, "C4" = middle C, sharps "#", flats "b"; also a plain number
// of hertz ("523.25"). Returns nothing for anything else.
std::optional<double> ParseFrequency(const std::string& text);

// MIDI-style note number of a note name (C4 = 60), nothing if not a note name.
std::optional<int> ParseNoteNumber(const std::string& text);

double NoteNumberToHz(double note);

// The whitespace-separated words of a line.
std::vector<std::string> SplitWords(const std::string& line);

// A whole text as a finite decimal number; false for anything else.
bool ParseNumber(const std::string& text, double& out);

}  // namespace audiotools
