// Text glyphs from the embedded font through SDL_ttf, cached per character,
// blended into a surface. Shared by the windowed and the headless platform.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "render/screen.h"

class GlyphCache {
 public:
  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool Ready() const { return font_ != nullptr; }
  // Draws UTF-8 text from (left, top), clipped to [left, right) x [top, bottom).
  void Draw(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour);
  // The pixels Draw would blend into the target, in the order it blends them.
  void Trace(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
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
  const Glyph& Get(uint32_t codepoint);
  // Calls visit(pixel index, alpha) for every inked pixel of the text inside the clip.
  template <typename Visit>
  void Walk(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom, Visit&& visit);

  void* font_ = nullptr;  // TTF_Font
  bool ownsTtf_ = false;
  std::map<uint32_t, Glyph> glyphs_;
};
