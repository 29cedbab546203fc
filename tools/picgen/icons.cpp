// The desktop icons: the hero, turned to face right, in front of a night-sky
// tile, drawn from the catalogue's own sprite at every size a desktop asks for.
#include <algorithm>
#include <cstdio>

#include "tools/picgen/picgen.h"

namespace {

constexpr uint32_t kSkyTop = 0xFF181048u;
constexpr uint32_t kSkyBottom = 0xFF702878u;
constexpr uint32_t kEdge = 0xFF080818u;
constexpr uint32_t kOutline = 0xFF101020u;
constexpr uint32_t kStar = 0xFFFFF0C0u;

// Stars of the larger tiles, as fractions of the tile in 64ths.
constexpr int kStars[][2] = {{8, 10}, {20, 5}, {52, 8}, {58, 22}, {6, 30}, {44, 16}};

uint32_t Mix(uint32_t a, uint32_t b, int num, int den) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * num / den) << shift;
  }
  return out;
}

// A rounded square filled with the sky's gradient, with a dark rim.
RgbaImage SkyTile(int size) {
  RgbaImage tile{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, 0u)};
  const int radius = size / 8, rim = std::max(1, size / 32);
  auto inside = [&](int x, int y, int inset) {
    const int lo = radius, hi = size - 1 - radius;
    const int dx = x < lo ? lo - x : x > hi ? x - hi : 0;
    const int dy = y < lo ? lo - y : y > hi ? y - hi : 0;
    const int r = radius - inset;
    if (dx == 0 && dy == 0) return x >= inset && x < size - inset && y >= inset && y < size - inset;
    return r > 0 && dx * dx + dy * dy <= r * r;
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inside(x, y, 0)) continue;
      tile.At(x, y) = inside(x, y, rim) ? Mix(kSkyTop, kSkyBottom, y, size - 1) : kEdge;
    }
  }
  if (size >= 64) {
    const int dot = size / 64;
    for (const auto& star : kStars) {
      for (int y = 0; y < dot; ++y)
        for (int x = 0; x < dot; ++x) tile.At(star[0] * size / 64 + x, star[1] * size / 64 + y) = kStar;
    }
  }
  return tile;
}

// The sprite mirrored, with a one-pixel dark outline around its opaque pixels
// when asked for (two pixels wider and higher then).
RgbaImage HeroPicture(const RgbaImage& sprite, bool outlined) {
  const int pad = outlined ? 1 : 0;
  RgbaImage out{sprite.width + 2 * pad, sprite.height + 2 * pad,
                std::vector<uint32_t>(static_cast<size_t>(sprite.width + 2 * pad) * (sprite.height + 2 * pad), 0u)};
  auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < sprite.width && y < sprite.height && (sprite.At(sprite.width - 1 - x, y) >> 24) != 0;
  };
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const int sx = x - pad, sy = y - pad;
      if (opaque(sx, sy)) {
        out.At(x, y) = sprite.At(sprite.width - 1 - sx, sy);
      } else if (outlined && (opaque(sx - 1, sy) || opaque(sx + 1, sy) || opaque(sx, sy - 1) || opaque(sx, sy + 1))) {
        out.At(x, y) = kOutline;
      }
    }
  }
  return out;
}

// Copies the opaque pixels of a picture enlarged by a whole factor.
void Stamp(RgbaImage& target, const RgbaImage& picture, int left, int top, int scale) {
  for (int y = 0; y < picture.height * scale; ++y) {
    for (int x = 0; x < picture.width * scale; ++x) {
      const uint32_t p = picture.At(x / scale, y / scale);
      const int tx = left + x, ty = top + y;
      if ((p >> 24) != 0 && tx >= 0 && ty >= 0 && tx < target.width && ty < target.height) target.At(tx, ty) = p;
    }
  }
}

}  // namespace

std::vector<IconPicture> DrawIcons(const PictureBook& book) {
  std::vector<IconPicture> icons;
  const RgbaImage* sprite = book.Find(Img::img_zenkubo, 0);
  if (sprite == nullptr) return icons;
  for (const int size : kIconSizes) {
    RgbaImage icon = SkyTile(size);
    // The small icons are filled by the sprite itself; the larger ones leave
    // the sky around the outlined hero.
    const bool outlined = size >= 48;
    const RgbaImage hero = HeroPicture(*sprite, outlined);
    const int scale = outlined ? size * 3 / 64 : size / sprite->width;
    const int left = (size - hero.width * scale) / 2;
    const int top = outlined ? size - hero.height * scale - size / 32 : 0;
    Stamp(icon, hero, left, top, scale);
    icons.push_back({size, std::move(icon)});
  }
  return icons;
}

std::string IconFileName(int size) { return "zenkubo-vs-tarupon-" + std::to_string(size) + ".png"; }
