// Glyph rendering with SDL_ttf from the proportional VL PGothic. The play
// face is bold at 19 pixels: the play picture's texts are placed for a face
// whose Latin letters are narrower than this family's at 24, and at 19 the
// spare lives' "x 9" still ends before the weapon mark. The control face is
// regular at 11 pixels with the font's own hinting, which keeps small kanji
// and kana crisp and fits the captions to their controls.
#include "platform/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "assets/embedded.h"

namespace {

constexpr const char* kFontAsset = "fonts/VL-PGothic-Regular-subset.ttf";

struct FaceStyle {
  int pixels;
  int style;
  int hinting;
};
constexpr FaceStyle kFaceStyles[2] = {
    {19, TTF_STYLE_BOLD, TTF_HINTING_MONO},      // TextFace::kPlay
    {11, TTF_STYLE_NORMAL, TTF_HINTING_NORMAL},  // TextFace::kControl
};

// Decodes one code point; malformed bytes become U+FFFD and are skipped over.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (i + len > s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

}  // namespace

GlyphCache::GlyphCache() {
  // Each cache holds the library once (the library counts its users): the
  // first one made may go while later ones still draw.
  if (TTF_Init() != 0) return;
  ownsTtf_ = true;
  const auto bytes = FindEmbeddedAsset(kFontAsset);
  if (bytes.empty()) return;
  for (size_t i = 0; i < faces_.size(); ++i) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, kFaceStyles[i].pixels);
    if (font == nullptr) continue;
    TTF_SetFontStyle(font, kFaceStyles[i].style);
    TTF_SetFontHinting(font, kFaceStyles[i].hinting);
    faces_[i].font = font;
  }
  // The play texts are ASCII: their glyphs are made now, at start-up, so that
  // no frame that first shows a letter makes it.
  Face& play = faces_[static_cast<size_t>(TextFace::kPlay)];
  if (play.font != nullptr) {
    for (uint32_t c = 0x20; c < 0x7F; ++c) Get(play, c);
  }
}

GlyphCache::~GlyphCache() {
  for (Face& face : faces_) {
    if (face.font != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(face.font));
  }
  if (ownsTtf_) TTF_Quit();
}

const GlyphCache::Glyph& GlyphCache::Get(Face& face, uint32_t codepoint) {
  auto it = face.glyphs.find(codepoint);
  if (it != face.glyphs.end()) return it->second;
  Glyph glyph;
  TTF_Font* font = static_cast<TTF_Font*>(face.font);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) glyph.advance = advance;
  SDL_Color white{255, 255, 255, 255};
  if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, white)) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb != nullptr) {
      glyph.width = argb->w;
      glyph.height = argb->h;
      glyph.alpha.resize(static_cast<size_t>(argb->w) * argb->h);
      for (int y = 0; y < argb->h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
          glyph.alpha[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
      }
      if (glyph.advance == 0) glyph.advance = argb->w;
      glyph.spanBegin.assign(static_cast<size_t>(argb->h), 0);
      glyph.spanEnd.assign(static_cast<size_t>(argb->h), 0);
      for (int y = 0; y < argb->h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < argb->w; ++x) {
          if (glyph.alpha[static_cast<size_t>(y) * argb->w + x] == 0) continue;
          if (first < 0) first = x;
          last = x;
        }
        if (first >= 0) {
          glyph.spanBegin[static_cast<size_t>(y)] = static_cast<int16_t>(first);
          glyph.spanEnd[static_cast<size_t>(y)] = static_cast<int16_t>(last + 1);
        }
      }
      SDL_FreeSurface(argb);
    }
  }
  return face.glyphs.emplace(codepoint, std::move(glyph)).first->second;
}

template <typename Visit>
int GlyphCache::Walk(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                     TextFace which, Visit&& visit) {
  Face& face = faces_[static_cast<size_t>(which)];
  if (face.font == nullptr) return left;
  right = std::min(right, target.width);
  bottom = std::min(bottom, target.height);
  const int clipTop = std::max(top, 0);
  int penX = left;
  const int clipLeft = std::max(left, 0);
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodePoint(utf8, i);
    const Glyph& g = Get(face, cp);
    const int x0 = std::max(0, clipLeft - penX), x1 = std::min(g.width, right - penX);
    const int y0 = std::max(0, clipTop - top), y1 = std::min(g.height, bottom - top);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* alpha = &g.alpha[static_cast<size_t>(y) * g.width];
      // Indexed from the row's start: penX may lie left of the buffer, x0 clips it.
      const size_t rowStart = static_cast<size_t>(top + y) * target.width;
      const int from = std::max<int>(x0, g.spanBegin[static_cast<size_t>(y)]);
      const int to = std::min<int>(x1, g.spanEnd[static_cast<size_t>(y)]);
      for (int x = from; x < to; ++x) {
        if (alpha[x] != 0) visit(rowStart + static_cast<size_t>(penX + x), alpha[x]);
      }
    }
    penX += g.advance;
    if (penX >= right) break;
  }
  return penX;
}

int GlyphCache::Draw(Surface& target, std::string_view utf8, int left, int top, int right, int bottom, uint32_t colour,
                     TextFace which) {
  return Walk(target, utf8, left, top, right, bottom, which,
              [&](size_t at, uint8_t a) { target.pixels[at] = BlendGlyphPixel(target.pixels[at], colour, a); });
}

int GlyphCache::Trace(const Surface& target, std::string_view utf8, int left, int top, int right, int bottom,
                      TextFace which, std::vector<GlyphInk>& out) {
  return Walk(target, utf8, left, top, right, bottom, which, [&](size_t at, uint8_t a) {
    out.push_back({static_cast<uint32_t>(at), a});
  });
}
