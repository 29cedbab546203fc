// Composing an outlined text's picture. The passes' glyph pixels are laid on a
// record of the rows the text spans, one slot a pixel, in drawing order: a
// fully covering pixel fixes its slot, later ones blend into a fixed slot, and
// the partial ones before any cover are kept as layers. The slots are then read
// in screen order into the picture.
#include "render/raster/text_compose.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/platform.h"

namespace {

// A partial layer kept for a pixel, and the next one over it (-1: none).
struct Node {
  uint32_t colour;
  uint8_t alpha;
  int32_t next;
};

constexpr int32_t kEmpty = -1;  // no glyph pixel here
constexpr int32_t kFixed = -2;  // a fully covering glyph pixel fixed the value

// Scratch kept between compositions, one set per thread.
struct Scratch {
  std::array<std::vector<GlyphInk>, 3> traced;
  std::vector<int32_t> head, tail;  // per slot: its first and last layer, or kEmpty / kFixed
  std::vector<uint32_t> value;      // per fixed slot: its value
  std::vector<Node> nodes;
};

// A blended pixel over the screen pixel d.
uint32_t BlendSingle(const TextPicture::SingleBlend& b, uint32_t d) {
  return GlyphLanesColour(b.ink + GlyphLanes(d) * (b.keeps & 0xFFFFu));
}
uint32_t BlendDouble(const TextPicture::DoubleBlend& b, uint32_t d) {
  constexpr uint64_t kLow = 0x00FF00FF00FFull;
  const uint64_t v = b.ink + GlyphLanes(d) * (b.keeps & 0xFFFFu);
  const uint64_t lanes = ((v + 0x000100010001ull + ((v >> 8) & kLow)) >> 8) & kLow;
  return GlyphLanesColour(b.overInk + lanes * (b.overKeeps & 0xFFFFu));
}
// Each layer's blend stays in lanes for the next one: the lanes of a colour
// are its GlyphLanes, so only the last is packed into a colour.
uint32_t BlendLayers(const TextPicture& picture, const TextPicture::MultiBlend& m, uint32_t d) {
  constexpr uint64_t kLow = 0x00FF00FF00FFull;
  uint64_t lanes = GlyphLanes(d);
  for (uint32_t k = m.layersFrom; k < m.layersTo; ++k) {
    const uint64_t v = picture.layers[k].ink + lanes * picture.layers[k].keep;
    lanes = ((v + 0x000100010001ull + ((v >> 8) & kLow)) >> 8) & kLow;
  }
  return static_cast<uint32_t>(((lanes >> 16) & 0xFF0000u) | ((lanes >> 8) & 0xFF00u) | (lanes & 0xFFu));
}

// Each blended pixel's value over a black screen pixel, to start from.
void StartBlends(TextPicture& picture) {
  picture.under.assign(picture.singleBlends.size() + picture.doubleBlends.size() + picture.multiBlends.size(), 0);
  for (const TextPicture::SingleBlend& b : picture.singleBlends) picture.value[b.slot] = BlendSingle(b, 0);
  for (const TextPicture::DoubleBlend& b : picture.doubleBlends) picture.value[b.slot] = BlendDouble(b, 0);
  for (const TextPicture::MultiBlend& m : picture.multiBlends) picture.value[m.slot] = BlendLayers(picture, m, 0);
}

void ClearPicture(TextPicture& picture) {
  picture.segments.clear();
  picture.value.clear();
  picture.singleBlends.clear();
  picture.doubleBlends.clear();
  picture.multiBlends.clear();
  picture.layers.clear();
  picture.x0 = picture.y0 = 0;
  picture.x1 = picture.y1 = -1;
}

// Copies n pixels (n >= 1) between separate buffers, four at a time, the
// last four ending at the last pixel.
void CopyPixels(uint32_t* to, const uint32_t* from, uint32_t n) {
  if (n < 4) {
    if (n == 1) {
      to[0] = from[0];
    } else {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 2, from + n - 2, 8);
    }
    return;
  }
  for (uint32_t k = 0; k + 4 < n; k += 4) std::memcpy(to + k, from + k, 16);
  std::memcpy(to + n - 4, from + n - 4, 16);
}

}  // namespace

int ComposeTextPicture(Platform& platform, const Surface& target, std::string_view text,
                       const std::array<TextPass, 3>& passes, TextPicture& picture) {
  thread_local Scratch s;
  uint32_t lowest = UINT32_MAX, highest = 0;
  int advance = 0;
  for (size_t k = 0; k < passes.size(); ++k) {
    const TextPass& pass = passes[k];
    s.traced[k].clear();
    advance = platform.TraceGlyphs(target, text, pass.left, pass.top, pass.right, pass.bottom, s.traced[k]) - pass.left;
    for (const GlyphInk& g : s.traced[k]) lowest = std::min(lowest, g.at), highest = std::max(highest, g.at);
  }
  ClearPicture(picture);
  const bool inked = lowest <= highest;
  if (inked) {
    const size_t span = static_cast<size_t>(highest - lowest) + 1;
    s.head.assign(span, kEmpty);
    s.tail.resize(span);
    s.value.resize(span);
    s.nodes.clear();
    for (size_t k = 0; k < passes.size(); ++k) {
      const uint32_t colour = passes[k].colour;
      for (const GlyphInk& g : s.traced[k]) {
        const size_t i = g.at - lowest;
        if (g.alpha == 255) {
          s.head[i] = kFixed;
          s.value[i] = colour & 0xFFFFFFu;
        } else if (s.head[i] == kFixed) {
          s.value[i] = BlendGlyphPixel(s.value[i], colour, g.alpha);
        } else {
          const int32_t n = static_cast<int32_t>(s.nodes.size());
          s.nodes.push_back({colour, g.alpha, -1});
          if (s.head[i] == kEmpty) {
            s.head[i] = n;
          } else {
            s.nodes[static_cast<size_t>(s.tail[i])].next = n;
          }
          s.tail[i] = n;
        }
      }
    }
    // In screen order: neighbouring fixed pixels on a row join one run. Every
    // glyph pixel lies inside the passes' boxes, so only their columns are read.
    const uint32_t width = static_cast<uint32_t>(std::max(target.width, 1));
    int left = target.width, right = 0;
    for (const TextPass& pass : passes) left = std::min(left, pass.left), right = std::max(right, pass.right);
    const uint32_t columnFrom = static_cast<uint32_t>(std::max(left, 0));
    const uint32_t columnTo = static_cast<uint32_t>(std::min(right, target.width));
    int x0 = target.width, x1 = 0;
    uint32_t last = 0;
    for (uint32_t row = lowest / width * width; row <= highest; row += width) {
      const uint32_t from = std::max(row + columnFrom, lowest), to = std::min(row + columnTo, highest + 1);
      for (uint32_t at = from; at < to; ++at) {
        const size_t i = at - lowest;
        const uint32_t x = at - row;
        const int32_t head = s.head[i];
        if (head == kEmpty) continue;
        x0 = std::min(x0, static_cast<int>(x));
        x1 = std::max(x1, static_cast<int>(x));
        const uint32_t slot = static_cast<uint32_t>(picture.value.size());
        if (picture.segments.empty() || last + 1 != at) {
          picture.segments.push_back({at, slot});
        }
        last = at;
        if (head == kFixed) {
          picture.value.push_back(s.value[i]);
          continue;
        }
        picture.value.push_back(0);
        if (s.nodes[static_cast<size_t>(head)].next < 0) {
          const Node& only = s.nodes[static_cast<size_t>(head)];
          picture.singleBlends.push_back(
              {GlyphLanes(only.colour) * only.alpha, GlyphLanes(0xFFFFFFu) / 255u * (255u - only.alpha), at, slot});
        } else if (const Node& over = s.nodes[static_cast<size_t>(s.nodes[static_cast<size_t>(head)].next)];
                   over.next < 0) {
          const Node& first = s.nodes[static_cast<size_t>(head)];
          const uint64_t keeps = GlyphLanes(0xFFFFFFu) / 255u;
          picture.doubleBlends.push_back({GlyphLanes(first.colour) * first.alpha, keeps * (255u - first.alpha),
                                          GlyphLanes(over.colour) * over.alpha, keeps * (255u - over.alpha), at, slot});
        } else {
          const uint32_t from = static_cast<uint32_t>(picture.layers.size());
          for (int32_t n = head; n >= 0; n = s.nodes[static_cast<size_t>(n)].next) {
            const Node& layer = s.nodes[static_cast<size_t>(n)];
            picture.layers.push_back({GlyphLanes(layer.colour) * layer.alpha, 255u - layer.alpha});
          }
          picture.multiBlends.push_back({at, slot, from, static_cast<uint32_t>(picture.layers.size())});
        }
      }
    }
    if (target.width > 0) {
      picture.x0 = x0;
      picture.x1 = x1;
      picture.y0 = static_cast<int>(lowest / width);
      picture.y1 = static_cast<int>(highest / width);
    }
  }
  picture.segments.push_back({0, static_cast<uint32_t>(picture.value.size())});
  StartBlends(picture);
  return advance;
}

template <bool kMoved>
void LayTextPicture(Surface& target, TextPicture& picture, uint32_t shift) {
  uint32_t* const pixels = target.pixels.data();
  uint32_t* const value = picture.value.data();
  uint32_t* const under = picture.under.data();
  // A blended pixel over the same screen pixel as last time keeps its value;
  // all are read before any pixel is laid.
  const size_t singles = picture.singleBlends.size(), doubles = picture.doubleBlends.size();
  const auto screenAt = [&](uint32_t at) { return pixels[kMoved ? static_cast<uint32_t>(at + shift) : at]; };
  size_t j = 0, k = 0;
#if defined(__SSE2__)
  // Four single (or double) blends at a time: where any of the four screen
  // pixels changed, all four are blended again, each channel in a 16-bit
  // lane as BlendSingle works it (an unchanged one gets the value it has).
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  // A layer's ink and keeps are read together, as one 16-byte load.
  static_assert(offsetof(TextPicture::SingleBlend, keeps) == offsetof(TextPicture::SingleBlend, ink) + 8);
  static_assert(offsetof(TextPicture::DoubleBlend, keeps) == offsetof(TextPicture::DoubleBlend, ink) + 8);
  static_assert(offsetof(TextPicture::DoubleBlend, overKeeps) == offsetof(TextPicture::DoubleBlend, overInk) + 8);
  // Reads the four blends' screen pixels into d: false where all four are as
  // they were, else they are noted as the ones laid over.
  const auto changed = [&](const auto* b, uint32_t* was, __m128i& d) {
    d = _mm_set_epi32(static_cast<int>(screenAt(b[3].at)), static_cast<int>(screenAt(b[2].at)),
                      static_cast<int>(screenAt(b[1].at)), static_cast<int>(screenAt(b[0].at)));
    __m128i* const at = reinterpret_cast<__m128i*>(was);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, _mm_loadu_si128(at))) == 0xFFFF) return false;
    _mm_storeu_si128(at, d);
    return true;
  };
  // Two pixels' lanes blended under a layer each, whose ink and keeps lie at
  // first and second.
  const auto layer = [&](__m128i lanes, const uint64_t* first, const uint64_t* second) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second));
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(lanes, _mm_unpackhi_epi64(a, b)), _mm_unpacklo_epi64(a, b));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  const auto lay = [&](const auto* b, __m128i low, __m128i high) {
    alignas(16) uint32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    for (size_t n = 0; n < 4; ++n) value[b[n].slot] = out[n];
  };
  for (__m128i d; j + 4 <= singles; j += 4) {
    const TextPicture::SingleBlend* const b = picture.singleBlends.data() + j;
    if (!changed(b, under + j, d)) continue;
    lay(b, layer(_mm_unpacklo_epi8(d, zero), &b[0].ink, &b[1].ink),
        layer(_mm_unpackhi_epi8(d, zero), &b[2].ink, &b[3].ink));
  }
  for (__m128i d; k + 4 <= doubles; k += 4) {
    const TextPicture::DoubleBlend* const b = picture.doubleBlends.data() + k;
    if (!changed(b, under + singles + k, d)) continue;
    lay(b, layer(layer(_mm_unpacklo_epi8(d, zero), &b[0].ink, &b[1].ink), &b[0].overInk, &b[1].overInk),
        layer(layer(_mm_unpackhi_epi8(d, zero), &b[2].ink, &b[3].ink), &b[2].overInk, &b[3].overInk));
  }
#endif
  for (; j < singles; ++j) {
    const TextPicture::SingleBlend& b = picture.singleBlends[j];
    const uint32_t d = screenAt(b.at);
    if (d != under[j]) {
      under[j] = d;
      value[b.slot] = BlendSingle(b, d);
    }
  }
  for (; k < doubles; ++k) {
    const TextPicture::DoubleBlend& b = picture.doubleBlends[k];
    const uint32_t d = screenAt(b.at);
    if (d != under[singles + k]) {
      under[singles + k] = d;
      value[b.slot] = BlendDouble(b, d);
    }
  }
  uint32_t* const multiUnder = under + singles + doubles;
  for (size_t i = 0; i < picture.multiBlends.size(); ++i) {
    const TextPicture::MultiBlend& m = picture.multiBlends[i];
    const uint32_t d = screenAt(m.at);
    if (d != multiUnder[i]) {
      multiUnder[i] = d;
      value[m.slot] = BlendLayers(picture, m, d);
    }
  }
  const TextPicture::Segment* const segments = picture.segments.data();
  for (size_t i = 0; i + 1 < picture.segments.size(); ++i) {
    const TextPicture::Segment& s = segments[i];
    CopyPixels(pixels + (kMoved ? static_cast<uint32_t>(s.at + shift) : s.at), value + s.start,
               segments[i + 1].start - s.start);
  }
}
template void LayTextPicture<false>(Surface&, TextPicture&, uint32_t);
template void LayTextPicture<true>(Surface&, TextPicture&, uint32_t);

namespace {

constexpr size_t kTextPieces = 64;
// Further than any glyph reaches to the right of its pen: a word whose pen
// ends this far inside the buffer lost nothing at its right edge.
constexpr int kGlyphReach = 32;

// The pen's advance over n spaces.
int SpacesAdvance(Platform& platform, const Surface& target, const TextPass& pass, size_t n) {
  thread_local std::vector<GlyphInk> none;
  none.clear();
  const std::string spaces(n, ' ');
  return platform.TraceGlyphs(target, spaces, 0, pass.top, target.width, pass.bottom, none);
}

bool SameBoxes(const TextPiece& piece, std::string_view word, const std::array<TextPass, 3>& passes, const void* face,
               const Surface& target) {
  if (piece.word != word || piece.face != face || piece.width != target.width || piece.height != target.height)
    return false;
  for (size_t k = 0; k < passes.size(); ++k) {
    if (piece.colours[k] != passes[k].colour || piece.tops[k] != passes[k].top || piece.bottoms[k] != passes[k].bottom)
      return false;
  }
  return true;
}

// The word's piece, from the cache or composed now with its pen at the
// passes' left edges plus at, without the text's right edge; by its index, as
// composing a piece may move the others.
size_t PieceOf(Screen& screen, Platform& platform, const Surface& target, std::string_view word, int at,
               const std::array<TextPass, 3>& passes) {
  ++screen.textUses;
  size_t kept = 0;
  TextPiece* found = nullptr;
  for (TextPiece& piece : screen.textPieces) {
    if (SameBoxes(piece, word, passes, &platform, target)) {
      piece.lastUse = screen.textUses;
      // One cut off where it was composed is composed again where it is not.
      bool whole = true;
      for (const TextPass& pass : passes)
        whole &= pass.left + at >= 0 && pass.left + at + piece.advance + kGlyphReach <= target.width;
      if (piece.whole || !whole) return static_cast<size_t>(&piece - screen.textPieces.data());
      found = &piece;
      break;
    }
    kept += piece.kept;
  }
  if (found == nullptr && screen.textPieces.size() < kTextPieces + kept) screen.textPieces.emplace_back();
  TextPiece& piece = found != nullptr ? *found
                                      : *std::min_element(screen.textPieces.begin(), screen.textPieces.end(),
                                                          [](const TextPiece& a, const TextPiece& b) {
                                                            return a.kept != b.kept ? b.kept : a.lastUse < b.lastUse;
                                                          });
  piece.word = word;
  piece.face = &platform;
  piece.width = target.width;
  piece.height = target.height;
  piece.lastUse = screen.textUses;
  if (found == nullptr) piece.kept = false;
  std::array<TextPass, 3> own = passes;
  for (size_t k = 0; k < passes.size(); ++k) {
    piece.colours[k] = passes[k].colour;
    piece.lefts[k] = passes[k].left + at;
    piece.tops[k] = passes[k].top;
    piece.bottoms[k] = passes[k].bottom;
    own[k].left = piece.lefts[k];
    own[k].right = target.width;
  }
  piece.advance = ComposeTextPicture(platform, target, word, own, piece.picture);
  piece.whole = true;
  for (const int left : piece.lefts) piece.whole &= left >= 0 && left + piece.advance + kGlyphReach <= target.width;
  return static_cast<size_t>(&piece - screen.textPieces.data());
}

// Walks the text's words in order, calling word(name, at) with the pen's
// advance before each; word gives the word's own advance, or nothing to
// stop the walk. False when stopped.
template <typename Word>
bool ForEachWord(Platform& platform, const Surface& target, const TextPass& pass, std::string_view text, Word&& word) {
  int at = 0;
  for (size_t i = 0; i < text.size();) {
    size_t spaces = 0;
    while (i + spaces < text.size() && text[i + spaces] == ' ') ++spaces;
    if (spaces > 0) at += SpacesAdvance(platform, target, pass, spaces);
    i += spaces;
    if (i >= text.size()) break;
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::optional<int> advance = word(text.substr(i, end - i), at);
    if (!advance) return false;
    at += *advance;
    i = end;
  }
  return true;
}

}  // namespace

bool PlaceTextWords(Screen& screen, Platform& platform, const Surface& target, std::string_view text,
                    const std::array<TextPass, 3>& passes, std::vector<PlacedWord>& placed, std::array<int, 4>& box) {
  placed.clear();
  if (target.width <= 0) return false;
  size_t words = 0;
  for (size_t i = 0; i < text.size(); ++i) words += text[i] != ' ' && (i == 0 || text[i - 1] == ' ');
  if (words < 2) return false;
  box = {0, 0, -1, -1};
  return ForEachWord(platform, target, passes[0], text, [&](std::string_view word, int at) -> std::optional<int> {
    const size_t index = PieceOf(screen, platform, target, word, at, passes);
    const TextPiece& piece = screen.textPieces[index];
    // Where the piece lies in this text: moved along its row by the same
    // amount in every pass, cut off nowhere, inside the text's right edges.
    const int shift = passes[0].left + at - piece.lefts[0];
    if (!piece.whole) return std::nullopt;
    for (size_t k = 0; k < passes.size(); ++k) {
      const int left = passes[k].left + at;
      if (left - piece.lefts[k] != shift || left < 0 || left + piece.advance + kGlyphReach > target.width)
        return std::nullopt;
    }
    const TextPicture& p = piece.picture;
    if (p.x0 <= p.x1) {
      for (const TextPass& pass : passes)
        if (p.x1 + shift >= pass.right) return std::nullopt;
      // No pixel of two words meets.
      if (!placed.empty() && box[2] >= p.x0 + shift) return std::nullopt;
      if (placed.empty()) {
        box = {p.x0 + shift, p.y0, p.x1 + shift, p.y1};
      } else {
        box = {box[0], std::min(box[1], p.y0), p.x1 + shift, std::max(box[3], p.y1)};
      }
      placed.push_back({index, shift});
    }
    return piece.advance;
  });
}

void KeepTextWords(Screen& screen, Platform& platform, const Surface& target, std::string_view text,
                   const std::array<TextPass, 3>& passes) {
  ForEachWord(platform, target, passes[0], text, [&](std::string_view word, int at) -> std::optional<int> {
    TextPiece& piece = screen.textPieces[PieceOf(screen, platform, target, word, at, passes)];
    piece.kept = true;
    return piece.advance;
  });
}
