// Composing an outlined text's picture. The passes' glyph pixels are laid on a
// record of the rows the text spans, one slot a pixel, in drawing order: a
// fully covering pixel fixes its slot, later ones blend into a fixed slot, and
// the partial ones before any cover are kept as layers. The slots are then read
// in screen order into the picture.
#include "render/raster/text_compose.h"

#include <algorithm>
#include <vector>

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

}  // namespace

void ComposeTextPicture(Platform& platform, const Surface& target, std::string_view text,
                        const std::array<TextPass, 3>& passes, TextPicture& picture) {
  thread_local Scratch s;
  uint32_t lowest = UINT32_MAX, highest = 0;
  for (size_t k = 0; k < passes.size(); ++k) {
    const TextPass& pass = passes[k];
    s.traced[k].clear();
    platform.TraceGlyphs(target, text, pass.left, pass.top, pass.right, pass.bottom, s.traced[k]);
    for (const GlyphInk& g : s.traced[k]) lowest = std::min(lowest, g.at), highest = std::max(highest, g.at);
  }
  picture.solidRunAt.clear();
  picture.solidRunStart.clear();
  picture.solidValue.clear();
  picture.singleBlends.clear();
  picture.blendAt.clear();
  picture.blendLayersEnd.clear();
  picture.layers.clear();
  picture.x0 = picture.y0 = 0;
  picture.x1 = picture.y1 = -1;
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
    for (uint32_t row = lowest / width * width; row <= highest; row += width) {
      const uint32_t from = std::max(row + columnFrom, lowest), to = std::min(row + columnTo, highest + 1);
      for (uint32_t at = from; at < to; ++at) {
        const size_t i = at - lowest;
        const uint32_t x = at - row;
        const int32_t head = s.head[i];
        if (head == kEmpty) continue;
        x0 = std::min(x0, static_cast<int>(x));
        x1 = std::max(x1, static_cast<int>(x));
        if (head == kFixed) {
          const uint32_t n = static_cast<uint32_t>(picture.solidValue.size());
          if (picture.solidRunAt.empty() || picture.solidRunAt.back() + (n - picture.solidRunStart.back()) != at) {
            picture.solidRunAt.push_back(at);
            picture.solidRunStart.push_back(n);
          }
          picture.solidValue.push_back(s.value[i]);
        } else if (s.nodes[static_cast<size_t>(head)].next < 0) {
          const Node& only = s.nodes[static_cast<size_t>(head)];
          picture.singleBlends.push_back({GlyphLanes(only.colour) * only.alpha, at, 255u - only.alpha});
        } else {
          picture.blendAt.push_back(at);
          for (int32_t n = head; n >= 0; n = s.nodes[static_cast<size_t>(n)].next)
            picture.layers.push_back({s.nodes[static_cast<size_t>(n)].colour, s.nodes[static_cast<size_t>(n)].alpha});
          picture.blendLayersEnd.push_back(static_cast<uint32_t>(picture.layers.size()));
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
  picture.solidRunStart.push_back(static_cast<uint32_t>(picture.solidValue.size()));
  // Each blended pixel's value over a black screen pixel, to start from.
  const size_t singles = picture.singleBlends.size();
  picture.under.assign(singles + picture.blendAt.size(), 0);
  picture.over.resize(picture.under.size());
  for (size_t i = 0; i < singles; ++i) picture.over[i] = GlyphLanesColour(picture.singleBlends[i].ink);
  for (size_t i = 0; i < picture.blendAt.size(); ++i) {
    uint32_t d = 0;
    for (uint32_t k = i == 0 ? 0 : picture.blendLayersEnd[i - 1]; k < picture.blendLayersEnd[i]; ++k)
      d = BlendGlyphPixel(d, picture.layers[k].colour, picture.layers[k].alpha);
    picture.over[singles + i] = d;
  }
}
