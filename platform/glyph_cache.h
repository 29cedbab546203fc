// Text glyphs from the embedded font through SDL_ttf, cached per face and
// character, blended into a surface. Shared by the windowed and the headless
// platform.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "platform/platform.h"

class GlyphCache {
 public:
  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool Ready() const { return faces_[0].font != nullptr && faces_[1].font != nullptr; }
  // Draws UTF-8 text from (left, top), clipped to [left, right) x [top, bottom);
  // returns the pen position after the last glyph drawn.
  int Draw(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour,
           TextFace face);
  // The pixels Draw would blend into the target, in the order it blends them;
  // returns the pen position as Draw does.
  int Trace(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom, TextFace face,
            std::vector<GlyphInk>& out);

 private:
  struct Glyph {
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;
    std::vector<int16_t> spanBegin;  // per row: first and one past the last inked column
    std::vector<int16_t> spanEnd;
  };
  struct Face {
    void* font = nullptr;  // TTF_Font
    std::map<uint32_t, Glyph> glyphs;
  };
  const Glyph& Get(Face& face, uint32_t codepoint);
  // Calls visit(pixel index, alpha) for every inked pixel of the text inside
  // the clip; returns the pen position after the last glyph.
  template <typename Visit>
  int Walk(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom, TextFace face,
           Visit&& visit);

  std::array<Face, 2> faces_;  // indexed by TextFace
  bool ownsTtf_ = false;
};
