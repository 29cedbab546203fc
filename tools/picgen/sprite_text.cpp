// Sprite text sources: a shared palette of one character per colour, and per
// set a file of pictures written as rows of those characters.
//
//   palette.txt:   <char> <RRGGBB> [name]        '.' is always transparent
//   <set>.pic:     color <char> <RRGGBB>         adds a colour for this file only
//                  pic <index>                   followed by one row per pixel line
//                  copy <index> <source> [flip]  a copy of an earlier picture, optionally mirrored
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/picgen/picgen.h"

namespace {

using Palette = std::map<char, uint32_t>;

// Only exactly six characters are accepted, and alpha is forced to FF, so "1C1A20" gives
// 0xFF1C1A20. On failure `out` keeps its old value.
bool ParseHexColour(const std::string& text, uint32_t& out) {
  if (text.size() != 6) return false;
  try {
    out = 0xFF000000u | static_cast<uint32_t>(std::stoul(text, nullptr, 16));
  } catch (...) {
    return false;
  }
  return true;
}

// Cuts at the first '#', so that character can't serve as a key on any line that passes through
// here. Leading blanks stay, as the callers' stream extraction skips them.
std::string StripComment(const std::string& line) {
  const size_t hash = line.find('#');
  std::string s = hash == std::string::npos ? line : line.substr(0, hash);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// A bad line is reported and skipped, and a repeated key takes the later colour. If the file can't
// be read, the palette stays empty and loading goes on.
void LoadPalette(const std::filesystem::path& path, Palette& palette, PictureBook& book) {
  std::ifstream in(path);
  if (!in) {
    book.Errors().push_back("cannot read " + path.filename().string());
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    line = StripComment(line);
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string key, hex;
    fields >> key >> hex;
    uint32_t colour = 0;
    if (key.size() != 1 || !ParseHexColour(hex, colour)) {
      book.Errors().push_back("palette: bad line '" + line + "'");
      continue;
    }
    palette[key[0]] = colour;
  }
}

// The position in kPictureSets is cast straight to Img, so the table must keep the enum's order.
bool FindSet(const std::string& name, Img& set) {
  for (size_t i = 0; i < kPictureSets.size(); ++i) {
    if (kPictureSets[i].name == name) {
      set = static_cast<Img>(i);
      return true;
    }
  }
  return false;
}

// Reads from `src` while writing to the copy, so no pixel is overwritten before it is used. At
// width 4, column 0 takes column 3.
RgbaImage Mirrored(const RgbaImage& src) {
  RgbaImage out = src;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) out.At(x, y) = src.At(src.width - 1 - x, y);
  return out;
}

// Reads line by line in two states: with a picture open (`current` >= 0) and rows still due, a
// line is pixels; otherwise it is a directive. Errors are collected in the book and reading
// continues.
void LoadSetFile(const std::filesystem::path& path, const Palette& shared, PictureBook& book) {
  const std::string file = path.filename().string();
  Img set{};
  if (!FindSet(path.stem().string(), set)) {
    book.Errors().push_back(file + ": no such picture set");
    return;
  }
  std::ifstream in(path);
  // A private copy keeps this file's `color` lines from leaking into the next one.
  Palette palette = shared;
  std::string line;
  int lineNo = 0;
  int current = -1;
  RgbaImage image;
  int row = 0;
  auto fail = [&](const std::string& what) {
    book.Errors().push_back(file + ":" + std::to_string(lineNo) + ": " + what);
  };
  // Stores the open picture, if there is one; resetting `current` makes a second call harmless.
  // `row` can't pass the height, so a mismatch means too few rows, and the missing ones stay
  // transparent.
  auto finish = [&]() {
    if (current < 0) return;
    if (row != image.height) fail("picture " + std::to_string(current) + " has " + std::to_string(row) + " rows");
    book.Put(set, current, std::move(image));
    current = -1;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Until the height is reached even a blank line or a directive counts as a row, so one missing
    // row causes errors on the lines after it.
    if (current >= 0 && row < image.height) {
      // Picture rows are taken literally, '#' included, so no comment stripping here.
      if (static_cast<int>(line.size()) != image.width) {
        fail("row is " + std::to_string(line.size()) + " wide, expected " + std::to_string(image.width));
      }
      // Both bounds matter: a short line leaves the rest of its row transparent, and a long one
      // has its excess ignored.
      for (int x = 0; x < image.width && x < static_cast<int>(line.size()); ++x) {
        const char c = line[static_cast<size_t>(x)];
        if (c == '.') {
          image.At(x, row) = 0;
        } else if (const auto it = palette.find(c); it != palette.end()) {
          image.At(x, row) = it->second;
        } else {
          fail(std::string("unknown colour '") + c + "'");
        }
      }
      ++row;
      continue;
    }
    const std::string text = StripComment(line);
    if (text.empty()) continue;
    std::istringstream fields(text);
    std::string word;
    fields >> word;
    if (word == "color") {
      std::string key, hex;
      fields >> key >> hex;
      uint32_t colour = 0;
      if (key.size() != 1 || !ParseHexColour(hex, colour))
        fail("bad color line");
      else
        palette[key[0]] = colour;
    } else if (word == "pic") {
      // Must run before `current`, `image` and `row` are replaced below. If the index is then
      // rejected, no picture is open and its rows are read as directives.
      finish();
      int index = -1;
      fields >> index;
      if (!PictureExists(set, index)) {
        fail("bad picture index");
        continue;
      }
      const PicSize size = PictureSize(set, index);
      current = index;
      image =
          RgbaImage{size.width, size.height, std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height, 0)};
      row = 0;
    } else if (word == "copy") {
      // Stores the picture just above first, so that it can be the source of this copy.
      finish();
      int index = -1, source = -1;
      std::string flip;
      fields >> index >> source >> flip;
      const RgbaImage* src = book.Find(set, source);
      if (src == nullptr) {
        fail("copy of an unknown picture");
        continue;
      }
      book.Put(set, index, flip == "flip" ? Mirrored(*src) : *src);
    } else {
      fail("unknown word '" + word + "'");
    }
  }
  // No directive follows the last picture, so it is stored here.
  finish();
}

}  // namespace

void LoadSpriteSources(const std::string& assetsDir, PictureBook& book) {
  const std::filesystem::path root = std::filesystem::path(assetsDir) / "pictures";
  Palette palette;
  LoadPalette(root / "palette.txt", palette, book);
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With the error code overload, a directory that can't be opened gives an empty range instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(root / "sprites", ec)) {
    if (entry.path().extension() == ".pic") files.push_back(entry.path());
  }
  // Directory iteration order is unspecified; sorting keeps the load order and the error list
  // repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) LoadSetFile(path, palette, book);
}
