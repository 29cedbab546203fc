// Stage pictures of the four stage sets, drawn in code: the tower of layouts
// 1..3, the storehouses of 4..7, the cliffs of 8..10 and the final stage.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/floor_plans.h"
#include "tools/picgen/paint.h"
#include "tools/picgen/picgen.h"

namespace {

// ---------------------------------------------------------------------------
// Where the floors fall on the pictures.
//
// A stage picture is drawn doubled, so one picture pixel covers 30 world
// units. Each family is placed so that its top-left corner sits at a fixed
// world point (the scroll cancels out of bgLeft/bgTop):
//   layouts 1..3   bgLeft = -scrollX, bgTop = -10910 - scrollY + groundY
//                  -> corner (0, -10910)
//   layouts 4..7   bgLeft = 492 * -15 / 2 - scrollX, bgTop = -800, scrollY = 3000
//                  -> corner (-3690, -800 + 3000 - groundY) = (-3690, -1787)
//   layouts 8..10  bgLeft = 560 * -15 / 5 * 4 - scrollX, bgTop = -10900 - scrollY + groundY
//                  -> corner (-6720, -10900)
//   layout 11      bgLeft = 511 * -15 / 2 - scrollX, bgTop = 240 * -15 / 2 - scrollY + 4180
//                  -> corner (-3832.5, 2380 - groundY) = (-3832.5, -1607)
// Actors are drawn hanging down from their y, 480 units tall, so a floor's
// walkable surface is the line floorY + 480. The tables below give, per floor,
// the picture row that holds that line (the row the top edge is drawn on) and
// the picture columns that hold floorLeft and floorRight, of the game's floor
// plans laid out for this screen and the catalogue's picture sizes.
constexpr double kGroundY = 3987;  // screenHeight / 5 * 3
constexpr StageWidths kWidths{7770, PictureSize(Img::img_tarupon_stage, 0).width,
                              PictureSize(Img::img_kelmodo_stage, 0).width,
                              PictureSize(Img::img_mirokan_stage, 0).width};
constexpr double kUnitsPerPixel = 30;
constexpr double kFeet = 480;

constexpr int FloorOf(double v) {
  const int i = static_cast<int>(v);
  return (v < 0 && i != v) ? i - 1 : i;
}
constexpr int RowOfFloor(double floorY, double cornerY) { return FloorOf((floorY + kFeet - cornerY) / kUnitsPerPixel); }
constexpr int ColumnOf(double x, double cornerX) { return FloorOf((x - cornerX) / kUnitsPerPixel); }

struct FloorSpan {
  int top;    // picture row of the walkable surface
  int left;   // picture column of floorLeft
  int right;  // picture column of floorRight
};

// Layouts 1 and 2 (one mask): floorY(i) = groundY - 1440 i, spans from the plan.
constexpr double kTowerCornerY = -10910;
constexpr std::array<FloorSpan, 9> kTowerFloors = {{
    {512, 8, 247},   // 240 .. W - 360
    {464, 80, 206},  // 2400 .. 6200
    {416, 56, 183},  // 1700 .. 5500
    {368, 40, 230},  // 1200 .. 6900
    {320, 73, 223},  // 2200 .. 6700
    {272, 23, 173},  // 700 .. 5200
    {224, 93, 206},  // 2800 .. 6200
    {176, 46, 176},  // 1400 .. 5300
    {128, 80, 190},  // 2400 .. 5700
}};

// Layout 3 (and the bonus stage): floors 0..5 from wall to wall, then three
// narrowing tiers.
constexpr std::array<FloorSpan, 9> kPagodaFloors = {{
    {512, 8, 247},
    {464, 8, 247},
    {416, 8, 247},
    {368, 8, 247},
    {320, 8, 247},
    {272, 8, 247},
    {224, 37, 218},  // 1120 .. 6540
    {176, 62, 192},  // 1880 .. 5780
    {128, 64, 191},  // 1920 .. 5740
}};

// Layouts 4..7: floorY(i) = groundY - 1200 min(i, 3), every floor from
// -(15 * 492) / 2 + 240 = -3450 to 22.5 * 492 - 480 = 10590; four distinct lines.
constexpr double kStoreCornerX = -3690;
constexpr double kStoreCornerY = -1787;
constexpr std::array<FloorSpan, 4> kStoreFloors = {{
    {208, 8, 476},
    {168, 8, 476},
    {128, 8, 476},
    {88, 8, 476},
}};

// Layouts 8..10: floor 0 at groundY, floors 1..8 all at groundY - 12480, each
// from -10 * 560 - 960 = -6560 to 17.5 * 560 = 9800.
constexpr double kCliffCornerX = -6720;
constexpr double kCliffCornerY = -10900;
constexpr std::array<FloorSpan, 2> kCliffFloors = {{
    {512, 5, 550},
    {96, 5, 550},
}};

// Layout 11: L3 = -(15 * 511) / 2 + 240 = -3592.5, R3 = 22.5 * 511 - 240 = 11257.5.
// Floor 8 (groundY - 24000) lies far above the picture and is not drawn.
constexpr double kFinalCornerX = -3832.5;
constexpr double kFinalCornerY = -1607;
constexpr std::array<FloorSpan, 8> kFinalFloors = {{
    {202, 8, 503},    // groundY,        L3 .. R3
    {170, 8, 99},     // groundY - 960,  L3 .. -850
    {154, 187, 307},  // groundY - 1440, 1800 .. 5400
    {138, 382, 503},  // groundY - 1920, 7650 .. R3
    {122, 12, 66},    // groundY - 2400, -3450 .. -1850
    {106, 219, 291},  // groundY - 2880, 2750 .. 4900
    {90, 397, 503},   // groundY - 3360, 8100 .. R3
    {58, 421, 503},   // groundY - 4320, 8800 .. R3
}};

// The tables are kept as literal numbers to read against the pictures; these
// checks tie every entry back to the floor plans.
template <size_t N>
constexpr bool TableMatches(const std::array<FloorSpan, N>& table, int layout, double cornerX, double cornerY) {
  for (size_t i = 0; i < N; ++i) {
    const FloorSpan& f = table[i];
    const PlannedFloor plan = PlannedFloorOf(layout, static_cast<int>(i), kWidths);
    if (f.top != RowOfFloor(kGroundY - plan.rise, cornerY)) return false;
    if (f.left != ColumnOf(plan.left, cornerX) || f.right != ColumnOf(plan.right, cornerX)) return false;
  }
  return true;
}
static_assert(TableMatches(kTowerFloors, 1, 0, kTowerCornerY));
static_assert(TableMatches(kTowerFloors, 2, 0, kTowerCornerY));
static_assert(TableMatches(kPagodaFloors, 3, 0, kTowerCornerY));
static_assert(TableMatches(kStoreFloors, 4, kStoreCornerX, kStoreCornerY));  // floors 3..8 share the top line
static_assert(TableMatches(kCliffFloors, 8, kCliffCornerX, kCliffCornerY));  // floors 1..8 share one line
static_assert(TableMatches(kFinalFloors, 11, kFinalCornerX, kFinalCornerY));

// ---------------------------------------------------------------------------
// Colours. Ramps run from the outline colour to the highlight; light comes
// from the upper left.
const Ramp kStone = {Hex(0x1C1A20), Hex(0x3A3640), Hex(0x5A5560), Hex(0x7C7884),
                     Hex(0xA09CA6), Hex(0xC4C0C8), Hex(0xE4E0E4)};
const Ramp kLacquer = {Hex(0x3A0C08), Hex(0x6E160C), Hex(0xA8200E), Hex(0xD02818), Hex(0xF06040)};
const Ramp kGold = {Hex(0x6A4808), Hex(0xA87818), Hex(0xE0B030), Hex(0xF8E070), Hex(0xFFF4B0)};
const Ramp kWood = {Hex(0x2C1808), Hex(0x5A3414), Hex(0x8A5426), Hex(0xB8803C), Hex(0xE0B070)};
const Ramp kBlackWood = {Hex(0x100C0C), Hex(0x221A18), Hex(0x382C26), Hex(0x54443A)};
const Ramp kMoss = {Hex(0x183010), Hex(0x2E5418), Hex(0x4C7A24), Hex(0x7AA838)};
const Ramp kSand = {Hex(0x7A5410), Hex(0xB08020), Hex(0xD8A838), Hex(0xF3BF3F), Hex(0xFCDC80)};
constexpr Rgb kOutline = Hex(0x141420);
constexpr Rgb kGlow = Hex(0xF8D840);
constexpr Rgb kGlowHot = Hex(0xFFF4A0);

constexpr int kOpaque = 1;

// Runs fn(x, y) over a rectangle, both ends included, clipped to the canvas.
template <typename Fn>
void ForRect(const Canvas& c, int x0, int y0, int x1, int y1, Fn&& fn) {
  for (int y = std::max(y0, 0); y <= std::min(y1, c.Height() - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, c.Width() - 1); ++x) fn(x, y);
}

// ---------------------------------------------------------------------------
// Layouts 1 and 2: an open tower of ledges between two tall side walls. Both
// pictures are built from the same shapes (they share one mask); only the
// materials differ: grey castle stone for layout 1, red lacquer and gold for
// layout 2.
enum class TowerLook { Stone, Lacquer };

constexpr int kWallWidth = 6;    // side walls at columns 0..5 and 250..255
constexpr int kWallTop = 34;     // the walls start under the gate's top beam
constexpr int kSlabDepth = 9;    // rows of a ledge from its top edge down
constexpr int kCorbelRows = 7;   // the stepped supports under a ledge's ends
constexpr int kGroundTop = 512;  // floor 0's surface

struct Lantern {
  int floor;
  int x;
};
// Lanterns hang under the longer ledges, clear of the supports.
constexpr std::array<Lantern, 7> kTowerLanterns = {
    {{1, 143}, {3, 96}, {3, 180}, {4, 148}, {5, 98}, {7, 111}, {8, 135}}};
struct Banner {
  int left;  // first column
  int top;   // first row
};
// Cloth banners hung from the walls between two ledges.
constexpr std::array<Banner, 4> kTowerBanners = {{{6, 420}, {242, 326}, {6, 228}, {242, 134}}};

void PaintTowerWall(Canvas& c, int x0, TowerLook look) {
  ForRect(c, x0, kWallTop, x0 + kWallWidth - 1, c.Height() - 1, [&](int x, int y) {
    const int u = x - x0;  // 0..5 across the wall
    if (look == TowerLook::Stone) {
      // Tall blocks in two columns that swap width every course.
      const int course = (y - kWallTop) / 9;
      const int v = (y - kWallTop) % 9;
      const int split = (course & 1) ? 2 : 3;
      const bool mortar = v == 8 || u == split;
      const double block = Hash01(course, u < split ? 0 : 1, 11u + x0);
      double t = 0.55 + 0.25 * (block - 0.5) + 0.1 * (Hash01(x, y, 5u) - 0.5);
      if (u == 0) t += 0.2;  // lit left face
      if (u == kWallWidth - 1) t -= 0.25;
      if (v == 0) t += 0.12;  // top of each block catches the light
      if (mortar) t = 0.2;
      c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
    } else {
      // A round red pillar: highlight left of centre, outline on both sides.
      static constexpr double kRound[kWallWidth] = {0.05, 0.45, 0.95, 0.7, 0.45, 0.15};
      const bool band = (y - kWallTop) % 48 < 3;  // gold rings every story
      const Ramp& ramp = band ? kGold : kLacquer;
      double t = kRound[u];
      if (band && (y - kWallTop) % 48 == 0) t += 0.15;
      c.Paint(x, y, RampPick(ramp, t, x, y), kOpaque);
    }
  });
}

// One ledge: the walkable top edge on row `top`, from column left to right.
void PaintTowerLedge(Canvas& c, int top, int left, int right, TowerLook look, uint32_t seed) {
  ForRect(c, left, top, right, top + kSlabDepth - 1, [&](int x, int y) {
    const int v = y - top;
    const bool leftEnd = x == left;
    const bool rightEnd = x == right;
    if (look == TowerLook::Stone) {
      // A cap stone with a bright lip over one course of blocks.
      static constexpr double kProfile[kSlabDepth] = {0.97, 0.8, 0.66, 0.28, 0.5, 0.5, 0.5, 0.46, 0.1};
      double t = kProfile[v];
      if (v >= 4 && v <= 7) {
        const BrickCell b = BrickAt(x - left, v - 4, 13, 4, static_cast<int>(seed % 7));
        t = b.mortar ? 0.22 : t + 0.18 * (Hash01(b.column, top, seed) - 0.5) + (b.v == 0 ? 0.1 : 0.0);
        if (!b.mortar && b.u == 0) t += 0.1;
      } else if (v == 1 || v == 2) {
        t += 0.1 * (ValueNoise(x, top, 5, seed) - 0.5);
      }
      if (leftEnd && v > 0) t = std::max(t, 0.55);
      if (rightEnd && v > 0) t = std::min(t, 0.2);
      c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
    } else {
      // Deck boards over a red lacquered beam with gold studs and end caps.
      const bool cap = x - left < 3 || right - x < 3;
      Rgb col;
      if (v == 0) {
        col = cap ? kGold[4] : kWood[4];
      } else if (v == 1 || v == 2) {
        const bool seam = (x - left + static_cast<int>(seed % 5)) % 10 == 0;
        col = cap ? kGold[v == 1 ? 3 : 2] : seam ? kWood[1] : kWood[v == 1 ? 3 : 2];
      } else if (v == 3) {
        col = cap ? kGold[0] : kLacquer[0];
      } else if (v == kSlabDepth - 1) {
        col = cap ? kGold[0] : kLacquer[0];
      } else if (cap) {
        col = (leftEnd || rightEnd) ? kGold[0] : v == 4 ? kGold[3] : kGold[2];
        if (x - left == 2 || right - x == 2) col = kGold[1];
      } else {
        const int along = (x - left + 6) % 16;
        if ((v == 5 || v == 6) && along < 2) {
          col = (v == 5 && along == 0) ? kGold[4] : (v == 6 && along == 1) ? kGold[1] : kGold[3];
        } else {
          static constexpr int kBeam[kSlabDepth] = {0, 0, 0, 0, 4, 3, 3, 2, 0};
          col = kLacquer[kBeam[v]];
        }
      }
      c.Paint(x, y, col, kOpaque);
    }
  });
  if (look == TowerLook::Stone) {
    // Moss on the lip here and there, and a few tufts hanging over the face.
    for (int x = left + 3; x < right - 2; ++x) {
      const double m = ValueNoise(x, top, 8, seed + 17u);
      if (m > 0.7) c.Paint(x, top + 1, RampPick(kMoss, 0.35 + (m - 0.7) * 2.5, x, top + 1), kOpaque);
      if (m > 0.76) c.Paint(x, top + 2, kMoss[2], kOpaque);
      if (m > 0.84) c.Paint(x, top + 3, kMoss[1], kOpaque);
    }
  }
}

// Stepped supports under both ends of a ledge.
void PaintTowerCorbels(Canvas& c, int top, int left, int right, TowerLook look) {
  for (int k = 0; k < kCorbelRows; ++k) {
    const int y = top + kSlabDepth + k;
    const int reach = kCorbelRows - k;  // width of this step
    for (int side = 0; side < 2; ++side) {
      const int x0 = side == 0 ? left + 1 : right - reach;
      const int x1 = side == 0 ? left + reach : right - 1;
      for (int x = x0; x <= x1; ++x) {
        const bool edge = x == x0 || x == x1 || k == kCorbelRows - 1;
        double t = edge ? 0.12 : (k == 0 ? 0.4 : 0.55 - 0.04 * k);
        if (x == x0 && !edge) t += 0.15;
        const Ramp& ramp = look == TowerLook::Stone ? kStone : kWood;
        c.Paint(x, y, RampPick(ramp, t, x, y), kOpaque);
      }
    }
  }
}

// A lantern hanging from a ledge: a stone lantern with a lit window, or a red
// paper lantern; both fill the same shape.
void PaintTowerLantern(Canvas& c, int top, int x, TowerLook look) {
  const int hookTop = top + kSlabDepth;
  for (int y = hookTop; y < hookTop + 4; ++y) c.Paint(x, y, look == TowerLook::Stone ? kStone[1] : kGold[1], kOpaque);
  const int bodyTop = hookTop + 4;
  for (int y = bodyTop; y < bodyTop + 11; ++y) {
    const int v = y - bodyTop;
    static constexpr int kHalf[11] = {1, 2, 3, 4, 4, 4, 4, 4, 3, 2, 1};
    for (int dx = -kHalf[v]; dx <= kHalf[v]; ++dx) {
      const int px = x + dx;
      const bool rim = dx == -kHalf[v] || dx == kHalf[v];
      if (look == TowerLook::Stone) {
        const bool window = v >= 3 && v <= 7 && std::abs(dx) <= 2;
        Rgb col;
        if (v <= 1 || v >= 9) {
          col = RampPick(kStone, dx < 0 ? 0.6 : 0.3, px, y);
        } else if (window) {
          col = std::abs(dx) <= 1 && v >= 4 && v <= 6 ? kGlowHot : kGlow;
          if (dx == 0 && (v == 3 || v == 7)) col = kStone[1];
        } else {
          col = rim ? kStone[0] : RampPick(kStone, dx < 0 ? 0.55 : 0.3, px, y);
        }
        c.Paint(px, y, col, kOpaque);
      } else {
        Rgb col;
        if (v == 0 || v == 10) {
          col = kOutline;
        } else if (v == 1 || v == 9) {
          col = kGold[1];
        } else if (rim) {
          col = kLacquer[0];
        } else if (v % 2 == 0) {
          col = kLacquer[1];  // the paper's ribs
        } else {
          col = dx < 0 ? kLacquer[4] : dx == 0 ? kLacquer[3] : kLacquer[2];
          if (dx == -1 && v >= 3 && v <= 5) col = Hex(0xF8A070);
        }
        c.Paint(px, y, col, kOpaque);
      }
    }
  }
  // A tassel below.
  c.Paint(x, bodyTop + 11, look == TowerLook::Stone ? kStone[2] : kGold[2], kOpaque);
  c.Paint(x, bodyTop + 12, look == TowerLook::Stone ? kStone[1] : kGold[1], kOpaque);
}

// A cloth banner, eight columns by thirty rows, with a rod on top.
void PaintTowerBanner(Canvas& c, const Banner& b, TowerLook look) {
  const Ramp& cloth = look == TowerLook::Stone ? Ramp{Hex(0x182848), Hex(0x203C78), Hex(0x3A5CA8), Hex(0x6A8AD0)}
                                               : Ramp{Hex(0x10301C), Hex(0x1C5830), Hex(0x2E8048), Hex(0x58B070)};
  for (int x = b.left; x < b.left + 8; ++x) c.Paint(x, b.top, kOutline, kOpaque);
  for (int x = b.left; x < b.left + 8; ++x)
    c.Paint(x, b.top + 1, look == TowerLook::Stone ? kStone[4] : kGold[3], kOpaque);
  for (int y = b.top + 2; y < b.top + 30; ++y) {
    const int v = y - b.top - 2;
    for (int x = b.left; x < b.left + 8; ++x) {
      const int u = x - b.left;
      // A swallowtail cut at the bottom.
      if (v >= 24 && (u == 3 || u == 4) && v - 24 >= 0) continue;
      if (v >= 26 && (u == 2 || u == 5)) continue;
      const bool rim = u == 0 || u == 7;
      double t = 0.62 - 0.05 * u + 0.1 * std::sin(v * 0.5 + u * 0.3);
      Rgb col = rim ? cloth[0] : RampPick(cloth, t, x, y);
      // An emblem: a ring for the castle, a diamond for the temple.
      const int du = u * 2 - 7;
      const int dv = (v - 10) * 2;
      if (look == TowerLook::Stone) {
        const int r2 = du * du + dv * dv;
        if (r2 >= 9 && r2 <= 30) col = kGold[3];
      } else if (std::abs(du) + std::abs(dv) <= 6) {
        col = std::abs(du) + std::abs(dv) <= 2 ? kLacquer[3] : kGold[3];
      }
      c.Paint(x, y, col, kOpaque);
    }
  }
}

// The tower's top: a curved top beam, a tie beam and a plaque between the
// walls; a torii's beams in the temple, a carved lintel in the castle.
void PaintTowerGate(Canvas& c, TowerLook look) {
  const bool stone = look == TowerLook::Stone;
  for (int x = 0; x < c.Width(); ++x) {
    const double u = std::abs(x - 127.5) / 127.5;
    const int top = static_cast<int>(std::lround(28 - 5 * u * u * u * u));
    for (int y = top; y < top + 7; ++y) {
      const int v = y - top;
      Rgb col;
      if (stone) {
        const BrickCell b = BrickAt(x, v, 16, 7, 0);
        static constexpr double kProfile[7] = {0.95, 0.75, 0.6, 0.55, 0.5, 0.4, 0.12};
        col = RampPick(kStone, b.mortar && v < 6 && v > 0 ? 0.25 : kProfile[v], x, y);
      } else {
        static constexpr int kBeam[7] = {3, 1, 0, 4, 3, 2, 0};
        col = v < 3 ? kBlackWood[kBeam[v]] : kLacquer[kBeam[v]];
      }
      c.Paint(x, y, col, kOpaque);
    }
  }
  // The tie beam.
  ForRect(c, 0, 42, c.Width() - 1, 46, [&](int x, int y) {
    const int v = y - 42;
    static constexpr double kProfile[5] = {0.9, 0.65, 0.55, 0.45, 0.1};
    c.Paint(x, y, RampPick(stone ? kStone : kLacquer, kProfile[v], x, y), kOpaque);
  });
  // The strut between the beams and the plaque hanging from the tie beam.
  ForRect(c, 124, 34, 131, 41, [&](int x, int y) {
    const double t = x == 124 ? 0.8 : x == 131 ? 0.1 : 0.5;
    c.Paint(x, y, RampPick(stone ? kStone : kLacquer, t, x, y), kOpaque);
  });
  ForRect(c, 114, 47, 141, 62, [&](int x, int y) {
    const int u = x - 114;
    const int v = y - 47;
    const bool frame = u < 2 || u > 25 || v < 2 || v > 13;
    Rgb col;
    if (stone) {
      col = frame ? RampPick(kStone, u < 2 || v < 2 ? 0.8 : 0.2, x, y) : RampPick(kStone, 0.45, x, y);
      // A carved crest: a ring of three dots.
      const int dx = u - 13;
      const int dy = v - 7;
      const int r2 = dx * dx + dy * dy * 2;
      if (!frame && r2 >= 12 && r2 <= 26) col = kStone[1];
      if (!frame && r2 < 3) col = kStone[5];
    } else {
      col = frame ? (u < 2 || v < 2 ? kGold[3] : kGold[1]) : kBlackWood[1];
      // Two gold marks for the shrine's name.
      const bool mark = (u >= 8 && u <= 11 && (v == 4 || v == 6 || (u == 9 && v >= 3 && v <= 10))) ||
                        (u >= 15 && u <= 18 && (v == 5 || v == 9 || (u == 16 && v >= 4 && v <= 11)));
      if (!frame && mark) col = kGold[3];
    }
    c.Paint(x, y, col, kOpaque);
  });
}

struct Strand {
  int floor;
  int x;
  int length;
};
// Ivy in the castle, paper streamers in the temple, hanging under ledges.
constexpr std::array<Strand, 12> kTowerStrands = {{{1, 100, 12},
                                                   {1, 186, 8},
                                                   {2, 70, 14},
                                                   {2, 160, 9},
                                                   {3, 60, 10},
                                                   {3, 212, 13},
                                                   {4, 96, 9},
                                                   {5, 40, 14},
                                                   {5, 150, 10},
                                                   {6, 186, 12},
                                                   {7, 70, 9},
                                                   {8, 170, 11}}};

void PaintTowerStrand(Canvas& c, const Strand& s, TowerLook look) {
  // One shape for both looks: a stem that steps aside every three rows with
  // a two-pixel leaf (or paper fold) on alternate sides.
  const int top = kTowerFloors[s.floor].top + kSlabDepth;
  const bool ivy = look == TowerLook::Stone;
  for (int d = 0; d < s.length; ++d) {
    const int y = top + d;
    const int x = s.x + ((d / 3) % 2);
    c.Paint(x, y, ivy ? kMoss[1] : (d % 2 == 0 ? Hex(0xF8F0E0) : Hex(0xC8C0B0)), kOpaque);
    if (d % 3 == 1) {
      const int side = (d / 3) % 2 == 0 ? -1 : 1;
      c.Paint(x + side, y, ivy ? kMoss[3] : Hex(0xE0D8C8), kOpaque);
      c.Paint(x + side, y + 1, ivy ? kMoss[2] : Hex(0xA8A090), kOpaque);
    }
  }
}

void PaintTowerGround(Canvas& c, TowerLook look) {
  // Floor 0 is a full-width ledge between the walls; below it the courtyard.
  PaintTowerLedge(c, kGroundTop, kWallWidth, c.Width() - 1 - kWallWidth, look, 99u);
  ForRect(c, 0, kGroundTop + kSlabDepth, c.Width() - 1, c.Height() - 1, [&](int x, int y) {
    const int v = y - kGroundTop - kSlabDepth;
    if (look == TowerLook::Stone) {
      // Big flagstones, darker with depth, with a noisy wear pattern.
      const BrickCell b = BrickAt(x, v, 24, 8, 5);
      double t = b.mortar ? 0.15 : 0.52 + 0.2 * (Hash01(b.column, b.course, 21u) - 0.5) - 0.012 * v;
      if (!b.mortar && b.v == 0) t += 0.12;
      if (!b.mortar) t += 0.18 * (Fbm(x, y, 6, 2, 23u) - 0.5);
      c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
    } else {
      // Raked golden sand in long waves.
      const double wave = std::sin((x * 0.05) + v * 1.05 + 1.3 * std::sin(x * 0.021));
      double t = 0.62 + 0.22 * wave + 0.1 * (Hash01(x, y, 31u) - 0.5) - 0.006 * v;
      if (v < 2) t = 0.3 - 0.1 * v;
      c.Paint(x, y, RampPick(kSand, t, x, y), kOpaque);
    }
  });
  if (look == TowerLook::Lacquer) {
    // A few garden stones set in the sand.
    constexpr std::array<std::array<int, 3>, 4> kRocks = {{{40, 530, 7}, {58, 536, 4}, {170, 534, 9}, {214, 546, 5}}};
    for (const auto& r : kRocks) {
      for (int y = r[1] - r[2]; y <= r[1]; ++y)
        for (int x = r[0] - r[2] - 2; x <= r[0] + r[2] + 2; ++x) {
          const double dx = (x - r[0]) / (r[2] + 2.0);
          const double dy = (y - r[1]) / static_cast<double>(r[2]);
          if (dx * dx + dy * dy > 1.0) continue;
          const double t = 0.55 - 0.35 * dx - 0.3 * dy + 0.1 * (Hash01(x, y, 41u) - 0.5);
          c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
        }
      for (int x = r[0] - r[2] - 3; x <= r[0] + r[2] + 3; ++x) c.Paint(x, r[1] + 1, kSand[0], kOpaque);
    }
  }
}

Canvas DrawTower(TowerLook look) {
  Canvas c(256, 560);
  PaintTowerWall(c, 0, look);
  PaintTowerWall(c, c.Width() - kWallWidth, look);
  for (const Banner& b : kTowerBanners) PaintTowerBanner(c, b, look);
  for (int i = 1; i < 9; ++i) {
    const FloorSpan& f = kTowerFloors[i];
    PaintTowerCorbels(c, f.top, f.left, f.right, look);
    PaintTowerLedge(c, f.top, f.left, f.right, look, 13u * i);
  }
  for (const Lantern& l : kTowerLanterns) PaintTowerLantern(c, kTowerFloors[l.floor].top, l.x, look);
  for (const Strand& s : kTowerStrands) PaintTowerStrand(c, s, look);
  PaintTowerGate(c, look);
  PaintTowerGround(c, look);
  return c;
}

// ---------------------------------------------------------------------------
// Layout 3: the keep of a castle by the sea. Floors 0..5 run wall to wall
// inside the keep's body, floors 6..8 are its three roofs. The mask also
// frames the scene card picture in the bonus stage: the card is stretched
// over the whole picture, its starry sky falls on the roofs (black roofs on
// the bonus sky) and its landscape on the solid body below floor 5.
const Ramp kTile = {Hex(0x141824), Hex(0x262E40), Hex(0x3C4860), Hex(0x5C6C88), Hex(0x8898B4)};
const Ramp kPlaster = {Hex(0x6C6458), Hex(0x9C9484), Hex(0xC4BCA8), Hex(0xE0D8C4)};
const Ramp kPine = {Hex(0x0C2010), Hex(0x1C4020), Hex(0x2E6430), Hex(0x4E8C40)};
const Ramp kSea = {Hex(0x0C1838), Hex(0x142C60), Hex(0x1E4490), Hex(0x3A68C0), Hex(0x88B0E8)};

constexpr int kKeepDepth = 9;  // rows of an inner floor from its top edge down
constexpr int kKeepWall = 6;   // outer posts at columns 0..5 and 250..255
constexpr int kBaseTop = 521;  // the stone base under floor 0
constexpr int kSeaTop = 543;   // water below the base

// A polished floor: light boards over a black beam with gold fittings.
void PaintKeepFloor(Canvas& c, int top, int left, int right) {
  ForRect(c, left, top, right, top + kKeepDepth - 1, [&](int x, int y) {
    const int v = y - top;
    Rgb col;
    if (v == 0) {
      col = kWood[4];
    } else if (v <= 2) {
      const bool seam = (x + 7 * (v + top / 48)) % 14 == 0;
      col = seam ? kWood[1] : kWood[v == 1 ? 3 : 2];
    } else if (v == 3 || v == kKeepDepth - 1) {
      col = kBlackWood[0];
    } else {
      // Gold fittings where the posts meet the beam.
      const int along = (x - 6) % 61;
      if (along < 5) {
        col = v == 4 ? kGold[3] : v == kKeepDepth - 2 ? kGold[0] : kGold[2];
        if (along == 2 && (v == 5 || v == 6)) col = kGold[0];
      } else {
        col = kBlackWood[v == 4 ? 3 : v == 5 ? 2 : 1];
      }
    }
    c.Paint(x, y, col, kOpaque);
  });
}

// A story of the keep's body: lintel, gold screens with pines between posts.
void PaintKeepStory(Canvas& c, int ceiling, int floorTop, uint32_t seed) {
  const int lintelTop = ceiling;
  ForRect(c, kKeepWall, lintelTop, c.Width() - 1 - kKeepWall, floorTop - 1, [&](int x, int y) {
    const int v = y - lintelTop;
    const int fromFloor = floorTop - 1 - y;
    const int bay = (x - 6) / 61;
    const int u = (x - 6) % 61;
    Rgb col;
    if (v < 4) {
      col = kBlackWood[v == 0 ? 3 : v == 3 ? 0 : 2];  // lintel
    } else if (u < 5) {
      // Posts, lit on the left.
      col = kBlackWood[u == 0 ? 3 : u == 4 ? 0 : 2];
    } else if (fromFloor < 2) {
      col = fromFloor == 0 ? kBlackWood[0] : kBlackWood[2];  // sill
    } else if (u == 5 || u == 60 || v == 4 || fromFloor == 2) {
      col = kBlackWood[1];  // screen frames
    } else {
      // Gold leaf, darker toward the floor, with a painted pine and waves.
      const int px = u - 6;  // 0..53 inside the screen
      const int py = v - 5;  // from the screen's top
      const int h = floorTop - 3 - (lintelTop + 5);
      double t = 0.72 - 0.25 * py / h + 0.05 * (ValueNoise(x, y, 4, seed) - 0.5);
      col = RampPick(kGold, t * 0.8, x, y);
      // Every other screen has a pine; the others a full moon and grass.
      const bool pine = ((bay + seed) & 1) == 0;
      if (pine) {
        const double trunk = 20 + 6 * std::sin(py * 0.18 + seed);
        if (std::abs(px - trunk) < 1.6 && py > 8) col = kWood[1];
        for (int k = 0; k < 3; ++k) {
          const double cy = 6 + k * 7;
          const double cx = trunk + (k - 1) * 9;
          const double dx = (px - cx) / (11.0 - k);
          const double dy = (py - cy) / 3.2;
          if (dx * dx + dy * dy <= 1.0) col = RampPick(kPine, 0.45 + 0.4 * (-dy - dx * 0.4), x, y);
        }
      } else {
        const double dx = px - 34;
        const double dy = py - 10;
        if (dx * dx + dy * dy < 30) col = dx * dx + dy * dy < 18 ? kGlowHot : kGold[3];
        if (py > h - 9 && (px * 7 + py * 3) % 11 == 0) col = kPine[2];
      }
      if (py > h - 5 && std::sin(px * 0.5 + py) > 0.6) col = kSea[3];  // painted ripples
    }
    c.Paint(x, y, col, kOpaque);
  });
}

// The keep's thick outer posts, from the top of its body down to the base.
void PaintKeepSides(Canvas& c, int top) {
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 0 : c.Width() - kKeepWall;
    ForRect(c, x0, top, x0 + kKeepWall - 1, kBaseTop - 1, [&](int x, int y) {
      const int u = x - x0;
      static constexpr int kShade[kKeepWall] = {0, 3, 2, 2, 1, 0};
      Rgb col = kBlackWood[kShade[u]];
      if ((y - top) % 48 < 3) col = (y - top) % 48 == 0 ? kGold[3] : kGold[1];  // metal bands
      c.Paint(x, y, col, kOpaque);
    });
  }
}

// The stone base of the keep and the sea lapping at it.
void PaintKeepBase(Canvas& c) {
  ForRect(c, 0, kBaseTop, c.Width() - 1, c.Height() - 1, [&](int x, int y) {
    if (y < kSeaTop) {
      // Big granite blocks, the courses leaning outward toward the bottom.
      const int v = y - kBaseTop;
      const BrickCell b = BrickAt(x + v / 3, v, 17, 7, 3);
      double t = b.mortar ? 0.12 : 0.5 + 0.2 * (Hash01(b.column, b.course, 51u) - 0.5) - 0.02 * b.v;
      if (!b.mortar && b.v == 0) t += 0.15;
      if (!b.mortar && b.u == 0) t += 0.1;
      c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
    } else {
      const int v = y - kSeaTop;
      const double wave = std::sin(x * 0.22 + v * 1.7 + std::sin(x * 0.05) * 2.0);
      double t = 0.55 - 0.03 * v + 0.25 * wave;
      if (v == 0) t = 0.95;  // foam along the stones
      if (v == 1) t = (x % 5 < 3) ? 0.8 : 0.5;
      c.Paint(x, y, RampPick(kSea, t, x, y), kOpaque);
    }
  });
}

// One roof tier: its flat ridge is the walkable floor from left to right;
// tiles slope down and out to upturned eaves.
constexpr int kRoofRows = 9;
constexpr int kEaveReach = 10;
void PaintKeepRoof(Canvas& c, int top, int left, int right) {
  for (int v = 0; v < kRoofRows; ++v) {
    const int y = top + v;
    const int spread = (v * kEaveReach + kRoofRows - 2) / (kRoofRows - 1);
    // The eave tips curl up: the last rows reach out furthest.
    const int x0 = left - spread;
    const int x1 = right + spread;
    for (int x = x0; x <= x1; ++x) {
      Rgb col;
      if (v == 0) {
        col = kTile[4];  // ridge cap: the top edge
      } else if (v == 1) {
        col = kTile[(x - left) % 4 == 0 ? 2 : 3];
      } else if (v == kRoofRows - 1) {
        // The eave board, with white round tile ends.
        col = (x - x0) % 4 == 1 ? kPlaster[3] : kTile[0];
      } else {
        // Rows of round tiles: vertical ribs, lit from the left.
        const int rib = (x + v / 2) % 4;
        col = kTile[rib == 0 ? 3 : rib == 3 ? 0 : 1];
        if (x == x0 || x == x0 + 1) col = kTile[3];
        if (x == x1 || x == x1 - 1) col = kTile[0];
      }
      c.Paint(x, y, col, kOpaque);
    }
  }
  // Curled eave tips.
  for (int side = 0; side < 2; ++side) {
    const int tip = side == 0 ? left - kEaveReach - 1 : right + kEaveReach + 1;
    const int dir = side == 0 ? -1 : 1;
    c.Paint(tip, top + kRoofRows - 2, kTile[3], kOpaque);
    c.Paint(tip, top + kRoofRows - 3, kTile[3], kOpaque);
    c.Paint(tip + dir, top + kRoofRows - 4, kTile[4], kOpaque);
    c.Paint(tip, top + kRoofRows - 1, kTile[0], kOpaque);
  }
}

// A tier under a roof: dark lacquered boards, gold-trimmed windows.
void PaintKeepTier(Canvas& c, int top, int bottom, int left, int right, uint32_t seed) {
  ForRect(c, left, top, right, bottom, [&](int x, int y) {
    const int u = x - left;
    const int v = y - top;
    const int width = right - left;
    Rgb col = kBlackWood[(u % 8 == 0) ? 2 : 1];
    if (u == 0) col = kBlackWood[3];
    if (u == width) col = kBlackWood[0];
    if (bottom - y < 3) col = kPlaster[bottom - y == 0 ? 0 : 1];  // a plaster band above the roof below
    // Windows: lit lattice openings between the posts.
    const int bays = std::max(2, width / 26);
    const double bayWidth = static_cast<double>(width) / bays;
    const int inBay = static_cast<int>(std::fmod(u, bayWidth));
    const int windowTop = 8;
    const int windowBottom = bottom - top - 10;
    if (v >= windowTop && v <= windowBottom && inBay >= 7 && inBay <= static_cast<int>(bayWidth) - 7) {
      const bool bar = (inBay - 7) % 3 == 2;
      if (v == windowTop || v == windowBottom)
        col = kGold[2];
      else if (bar)
        col = kBlackWood[0];
      else
        col = RampPick({kGold[1], kGlow, kGlowHot}, 0.35 + 0.4 * Hash01(x / 3, y / 4, seed), x, y);
    }
    c.Paint(x, y, col, kOpaque);
  });
}

// A golden roof fish at an end of the top ridge.
void PaintRoofFish(Canvas& c, int x, int ridge, bool facingLeft) {
  static constexpr const char* kFish[] = {
      "..#....", ".##....", ".###..#", "..###.#", "..#####", ".######", "#####..", "####...", ".###...",
  };
  const int rows = 9;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < 7; ++k) {
      if (kFish[r][k] != '#') continue;
      const int px = facingLeft ? x + k : x + 6 - k;
      const double t = 0.85 - 0.08 * r - (facingLeft ? 0.03 : -0.03) * k;
      c.Paint(px, ridge - rows + r, RampPick(kGold, t, px, ridge - rows + r), kOpaque);
    }
}

Canvas DrawKeep() {
  Canvas c(256, 560);
  const int bodyTop = kPagodaFloors[5].top;
  for (int i = 0; i < 5; ++i) PaintKeepStory(c, kPagodaFloors[i + 1].top + kKeepDepth, kPagodaFloors[i].top, 7u * i);
  PaintKeepSides(c, bodyTop);
  for (int i = 0; i <= 5; ++i) PaintKeepFloor(c, kPagodaFloors[i].top, kKeepWall, c.Width() - 1 - kKeepWall);
  PaintKeepBase(c);
  // The three tiers stand on one another, each a little narrower.
  const std::array<std::array<int, 2>, 3> tierSpans = {{{42, 213}, {68, 186}, {72, 183}}};
  for (int t = 0; t < 3; ++t) {
    const FloorSpan& below = kPagodaFloors[5 + t];
    const FloorSpan& roof = kPagodaFloors[6 + t];
    PaintKeepTier(c, roof.top + kRoofRows, below.top - 1, tierSpans[t][0], tierSpans[t][1], 3u + t);
  }
  for (int t = 6; t < 9; ++t) PaintKeepRoof(c, kPagodaFloors[t].top, kPagodaFloors[t].left, kPagodaFloors[t].right);
  const FloorSpan& top = kPagodaFloors[8];
  PaintRoofFish(c, top.left, top.top, true);
  PaintRoofFish(c, top.right - 6, top.top, false);
  return c;
}

// ---------------------------------------------------------------------------
// Layouts 4..7: the four storehouses of the barrel clan. The picture covers
// the whole screen (nothing is drawn behind it), so the mask is solid. Four
// full-width galleries; the floor ends at columns 8 and 476 act as walls.
enum class Store { Brewery, ShipHold, Powder, Treasury };

struct StoreLook {
  Ramp wall;    // back wall material
  Ramp beam;    // floors, posts and rafters
  Ramp barrel;  // barrel staves
  Ramp hoop;    // barrel hoops
  Rgb light;    // colour of the lamps and windows
  uint32_t seed;
  Rgb shade;    // the dusk the back of the room sinks into
  double keep;  // how much of the back layer's own colour survives (0..1)
};

StoreLook LookOf(Store store) {
  switch (store) {
    case Store::Brewery:
      return {kPlaster,      kWood,         {Hex(0x3A2410), Hex(0x6A4420), Hex(0x9A6A34), Hex(0xC8945A)},
              kBlackWood,    Hex(0xFFF4C0), 1u,
              Hex(0x1C120C), 0.42};
    case Store::ShipHold:
      return {{Hex(0x1A1410), Hex(0x2E241C), Hex(0x46382A), Hex(0x5E4C38)},
              {Hex(0x1C120A), Hex(0x3E2812), Hex(0x624020), Hex(0x8A6034), Hex(0xB08450)},
              {Hex(0x2A1A0E), Hex(0x54361A), Hex(0x7E5428), Hex(0xA8763C)},
              {Hex(0x202428), Hex(0x485058), Hex(0x788088), Hex(0xA8B0B8)},
              Hex(0xF8D840),
              2u,
              Hex(0x0E0C14),
              0.55};
    case Store::Powder:
      return {{Hex(0x2A0E0A), Hex(0x561C12), Hex(0x80301C), Hex(0xA84A28)},
              {Hex(0x1A0E08), Hex(0x402010), Hex(0x6A3818), Hex(0x945428), Hex(0xC07838)},
              {Hex(0x281408), Hex(0x502A10), Hex(0x7A4418), Hex(0xA8642C)},
              {Hex(0x141414), Hex(0x2C2C30), Hex(0x4C4C54), Hex(0x74747C)},
              Hex(0xF09030),
              3u,
              Hex(0x180806),
              0.46};
    case Store::Treasury:
      return {{Hex(0x3C2408), Hex(0x6A4A10), Hex(0x9A7420), Hex(0xC89C34)},
              {Hex(0x200818), Hex(0x481030), Hex(0x701C44), Hex(0x982C58), Hex(0xC85078)},
              {Hex(0x4A3008), Hex(0x8A6414), Hex(0xC8A028), Hex(0xF0D050)},
              {Hex(0x3A0C08), Hex(0x6E160C), Hex(0xA8200E), Hex(0xD02818)},
              Hex(0xFFF4A0),
              4u,
              Hex(0x1A0814),
              0.4};
  }
  return {};
}

constexpr int kGalleryDepth = 8;  // rows of a gallery floor from its top edge
constexpr int kPostEvery = 96;    // columns between the posts of a story

// A standing barrel whose bottom rests on row `bottom`.
void PaintBarrel(Canvas& c, int cx, int bottom, int halfWidth, int height, const StoreLook& look, bool marked) {
  const int top = bottom - height + 1;
  for (int y = top; y <= bottom; ++y) {
    const double f = (y - top + 0.5) / height;  // 0 at the lid, 1 at the foot
    const int half = static_cast<int>(std::lround(halfWidth - 1.5 + 1.5 * std::sin(f * 3.14159)));
    for (int x = cx - half; x <= cx + half; ++x) {
      const double across = (x - cx) / (half + 0.5);  // -1 left rim .. 1 right rim
      const int row = y - top;
      Rgb col;
      const bool hoop = row == 2 || row == 3 || row == height - 3 || row == height - 4 ||
                        (height > 12 && (row == height / 2 || row == height / 2 + 1));
      double t = 0.7 - 0.55 * across - 0.2 * across * across;
      if (x == cx - half || x == cx + half || row == height - 1) {
        col = look.barrel[0];
      } else if (row == 0) {
        col = look.barrel[3];  // the lid catches the light
      } else if (row == 1) {
        col = look.barrel[1];
      } else if (hoop) {
        col = RampPick(look.hoop, t + ((row & 1) ? -0.2 : 0.1), x, y);
      } else {
        if ((x - cx + 64) % 4 == 0) t -= 0.2;  // stave joints
        col = RampPick(look.barrel, t, x, y);
      }
      c.Paint(x, y, col, kOpaque);
    }
  }
  if (marked) {
    // A painted crest: a ring with a dot, the barrel clan's mark.
    const int my = top + height / 2 - 3;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int r2 = dx * dx + dy * dy;
        if ((r2 >= 5 && r2 <= 10) || r2 <= 1) c.Paint(cx + dx - 1, my + dy + 1, Hex(0xF8F0E0), kOpaque);
      }
  }
}

// The back wall of one story, between a ceiling row and a floor top.
void PaintStoreWall(Canvas& c, int ceiling, int floorTop, const StoreLook& look, Store store) {
  ForRect(c, 0, ceiling, c.Width() - 1, floorTop - 1, [&](int x, int y) {
    const int v = y - ceiling;
    const int h = floorTop - ceiling;
    double t;
    Rgb col;
    switch (store) {
      case Store::Brewery: {
        // Plaster above, dark boards below.
        if (v < h - 12) {
          t = 0.62 + 0.1 * (Fbm(x, y, 8, 2, look.seed) - 0.5) - (v < 3 ? 0.35 - 0.1 * v : 0.0);
          col = RampPick(look.wall, t, x, y);
        } else {
          const bool seam = (x % 9) == 0 || v == h - 12;
          col = seam ? kBlackWood[0] : kBlackWood[(x % 9 == 1) ? 3 : 2];
        }
        break;
      }
      case Store::ShipHold: {
        // Curved planking of the hull.
        const int plank = static_cast<int>(std::floor((y + 6 * std::sin(x * 0.013)) / 5.0));
        const double along = Hash01(plank, x / 40, look.seed);
        t = 0.5 + 0.3 * (along - 0.5) - (v < 3 ? 0.3 : 0.0);
        const double yy = y + 6 * std::sin(x * 0.013);
        if (yy - std::floor(yy / 5.0) * 5.0 < 1.0) t = 0.1;
        col = RampPick(look.wall, t, x, y);
        break;
      }
      case Store::Powder: {
        // Brick lit from below by the forge glow.
        const BrickCell b = BrickAt(x, y, 10, 5, 0);
        t = b.mortar ? 0.08 : 0.35 + 0.25 * Hash01(b.column, b.course, look.seed) + 0.4 * v / h;
        if (!b.mortar && b.v == 0) t += 0.1;
        col = RampPick(look.wall, t, x, y);
        break;
      }
      case Store::Treasury: {
        // Gold-leaf panels in lacquer frames.
        const int u = x % 40;
        if (u < 3 || v < 3 || v > h - 4) {
          col = look.beam[u == 1 ? 3 : 1];
        } else {
          t = 0.55 + 0.3 * std::sin((u + v) * 0.25) * 0.3 + 0.15 * (ValueNoise(x, y, 5, look.seed) - 0.5);
          col = RampPick(look.wall, t, x, y);
          if ((u - 20) * (u - 20) + (v - h / 2) * (v - h / 2) * 2 < 30) col = look.wall[1];
          if ((u - 20) * (u - 20) + (v - h / 2) * (v - h / 2) * 2 < 10) col = kGold[4];
        }
        break;
      }
    }
    c.Paint(x, y, col, kOpaque);
  });
}

// Openings and lamps of one story.
void PaintStoreLights(Canvas& c, int ceiling, int floorTop, const StoreLook& look, Store store, int story) {
  const int h = floorTop - ceiling;
  for (int k = 0; k < 5; ++k) {
    const int cx = 48 + k * kPostEvery + ((story & 1) ? 24 : 0);
    if (cx > c.Width() - 20) continue;
    if (store == Store::Brewery || store == Store::ShipHold) {
      // A barred window or a porthole, light falling through.
      const int wy = ceiling + 6;
      for (int y = wy; y < wy + 10; ++y)
        for (int x = cx - 7; x <= cx + 7; ++x) {
          const int u = x - cx;
          const int v = y - wy;
          if (store == Store::ShipHold) {
            const int r2 = u * u + (v - 5) * (v - 5) * 2;
            if (r2 > 52) continue;
            Rgb col = r2 > 36 ? look.hoop[2] : (v < 5 ? Hex(0x284A8A) : Hex(0x183060));
            if (r2 <= 36 && u == -3 && v == 3) col = kGlowHot;  // the moon through the glass
            if (r2 <= 36 && v == 6) col = Hex(0x4A78C0);
            if (r2 > 44) col = look.hoop[0];
            c.Paint(x, y, col, kOpaque);
          } else {
            const bool frame = std::abs(u) == 7 || v == 0 || v == 9;
            const bool bar = !frame && (u + 7) % 3 == 0;
            c.Paint(x, y,
                    frame ? kBlackWood[0]
                    : bar ? kBlackWood[1]
                          : Mix(look.light, Hex(0xA0C8F0), v / 12.0),
                    kOpaque);
          }
        }
    } else if (store == Store::Powder) {
      // Hanging lanterns with a glow on the bricks.
      for (int y = ceiling; y < ceiling + 5; ++y) c.Paint(cx, y, kOutline, kOpaque);
      for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
          const double d = std::sqrt(dx * dx + dy * dy * 2.0);
          if (d < 12 && Hash01(cx + dx, ceiling + 10 + dy, 5u) < (12 - d) / 24) {
            const int px = cx + dx;
            const int py = ceiling + 10 + dy;
            c.Paint(px, py, Mix(c.Get(px, py), look.light, 0.5), kOpaque);
          }
        }
      c.FillRect(cx - 2, ceiling + 5, cx + 2, ceiling + 12, look.light, kOpaque);
      c.FillRect(cx - 1, ceiling + 7, cx + 1, ceiling + 10, kGlowHot, kOpaque);
      c.FillRect(cx - 3, ceiling + 5, cx + 3, ceiling + 5, kOutline, kOpaque);
      c.FillRect(cx - 3, ceiling + 12, cx + 3, ceiling + 12, kOutline, kOpaque);
    } else {
      // Hanging strings of coins.
      for (int y = ceiling; y < ceiling + h / 2; ++y)
        c.Paint(cx, y, ((y - ceiling) % 3 == 2) ? kGold[4] : kGold[1], kOpaque);
    }
  }
}

// Barrels, chests and crates standing along one story's floor.
void PaintStoreGoods(Canvas& c, int floorTop, int ceilingBottom, const StoreLook& look, Store store, int story) {
  Dice dice(look.seed * 31u + story * 7u);
  int x = 16 + dice.Range(0, 10);
  const int room = floorTop - ceilingBottom;
  while (x < c.Width() - 30) {
    const int kind = dice.Range(0, 5);
    if (kind <= 2) {
      // A pyramid of barrels: two or three below and maybe one or two above.
      const int below = dice.Range(2, 3);
      const int half = 7;
      const int hgt = std::min(15, room / 2 - 1);
      for (int k = 0; k < below; ++k)
        PaintBarrel(c, x + half + k * (2 * half + 1), floorTop - 1, half, hgt, look, dice.Range(0, 5) == 0);
      for (int k = 0; k + 1 < below; ++k)
        PaintBarrel(c, x + 2 * half + k * (2 * half + 1), floorTop - 1 - hgt, half, hgt, look, false);
      x += below * (2 * half + 1) + dice.Range(24, 44);
    } else if (kind == 3) {
      // One big vat.
      PaintBarrel(c, x + 12, floorTop - 1, 12, std::min(room - 2, 26), look, true);
      x += 25 + dice.Range(24, 40);
    } else if (kind == 4 && store == Store::Treasury) {
      // A heap of gold coins.
      for (int dy = 0; dy < 10; ++dy)
        for (int dx = -14 + dy; dx <= 14 - dy; ++dx) {
          const int px = x + 14 + dx;
          const int py = floorTop - 1 - dy;
          const double t = 0.5 + 0.4 * Hash01(px / 2, py, 7u) - 0.03 * dx;
          c.Paint(px, py, RampPick(kGold, t, px, py), kOpaque);
        }
      x += 30 + dice.Range(10, 20);
    } else {
      // Stacked crates, lit on the left and top.
      const int w = 14;
      const int stack = dice.Range(1, 2);
      for (int k = 0; k < stack; ++k) {
        const int top = floorTop - (k + 1) * w;
        for (int y = top; y < top + w; ++y)
          for (int px = x + k * 3; px < x + k * 3 + w; ++px) {
            const int u = px - x - k * 3;
            const int v = y - top;
            Rgb col = look.beam[2];
            if (u == 0 || v == 0) col = look.beam[3];
            if (u == w - 1 || v == w - 1) col = look.beam[0];
            if (u == v || u == w - 1 - v) col = look.beam[1];
            c.Paint(px, y, col, kOpaque);
          }
      }
      x += w + 3 + dice.Range(20, 36);
    }
  }
}

// Posts with knee braces between two galleries.
void PaintStorePosts(Canvas& c, int ceiling, int floorTop, const StoreLook& look, int story) {
  for (int k = 0; k < 6; ++k) {
    const int x0 = (story & 1) ? 62 + k * kPostEvery : 14 + k * kPostEvery;
    if (x0 + 5 >= c.Width() - 16) continue;
    ForRect(c, x0, ceiling, x0 + 5, floorTop - 1, [&](int x, int y) {
      static constexpr int kShade[6] = {4, 3, 2, 2, 1, 0};
      c.Paint(x, y, look.beam[kShade[x - x0]], kOpaque);
    });
    for (int d = 0; d < 9; ++d) {
      for (int w = 0; w < 3; ++w) {
        c.Paint(x0 - 1 - d - w, ceiling + d, look.beam[w == 0 ? 1 : 3], kOpaque);
        c.Paint(x0 + 6 + d + w, ceiling + d, look.beam[w == 0 ? 3 : 1], kOpaque);
      }
    }
  }
}

// A gallery floor: bright lip, boards, beam with pegs, shadow below.
void PaintGallery(Canvas& c, int top, const StoreLook& look) {
  ForRect(c, 0, top, c.Width() - 1, top + kGalleryDepth - 1, [&](int x, int y) {
    const int v = y - top;
    static constexpr int kProfile[kGalleryDepth] = {4, 3, 3, 0, 2, 2, 1, 0};
    Rgb col = look.beam[kProfile[v]];
    if ((v == 1 || v == 2) && (x + 5 * (top / 40)) % 23 == 0) col = look.beam[1];
    if (v == 5 && x % 32 == 16) col = look.beam[4];  // pegs
    if (v == 5 && x % 32 == 17) col = look.beam[0];
    c.Paint(x, y, col, kOpaque);
  });
  // The gallery's shadow on the wall beneath it.
  for (int x = 0; x < c.Width(); ++x)
    for (int v = 0; v < 3; ++v) {
      const int y = top + kGalleryDepth + v;
      if (y < c.Height() && BayerThreshold(x, y) < 0.7 - 0.25 * v) c.Put(x, y, Mix(c.Get(x, y), kOutline, 0.55));
    }
}

// Thick walls beyond the floor ends.
void PaintStoreEnds(Canvas& c, const StoreLook& look) {
  const int leftEnd = kStoreFloors[0].left - 1;      // columns 0..7
  const int rightStart = kStoreFloors[0].right + 1;  // columns 477..491
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 0 : rightStart;
    const int x1 = side == 0 ? leftEnd : c.Width() - 1;
    ForRect(c, x0, 0, x1, c.Height() - 1, [&](int x, int y) {
      const BrickCell b = BrickAt(x, y, 8, 6, side * 3);
      double t = b.mortar ? 0.1 : 0.45 + 0.2 * Hash01(b.column, b.course, 61u);
      if (x == x0) t = side == 0 ? 0.2 : 0.75;  // lit on the face toward the room
      if (x == x1) t = side == 0 ? 0.05 : 0.2;
      if (side == 0 && x == x1 - 1) t = 0.75;
      Rgb col = RampPick(kStone, t, x, y);
      (void)look;
      c.Paint(x, y, col, kOpaque);
    });
  }
}

// The roof over the top gallery: a tie beam, rafters and roof boards.
void PaintStoreRoof(Canvas& c, int bottom, const StoreLook& look, Store store) {
  ForRect(c, 0, 0, c.Width() - 1, bottom - 1, [&](int x, int y) {
    double t = 0.25 + 0.35 * y / bottom;
    const int boards = (x + y * 2) % 11;
    if (boards == 0) t -= 0.15;
    c.Paint(x, y, RampPick(look.beam, t * 0.8, x, y), kOpaque);
  });
  // Rafters sloping down to both sides from the middle.
  const int ridge = c.Width() / 2;
  for (int k = -10; k <= 10; ++k) {
    const int base = ridge + k * 26;
    for (int y = 0; y < bottom - 12; ++y) {
      const int x = base + (k < 0 ? -y / 2 : y / 2);
      for (int w = 0; w < 3; ++w) c.Paint(x + w, y, look.beam[w == 0 ? 3 : w == 1 ? 2 : 0], kOpaque);
    }
  }
  // A tie beam with a rope and hanging goods.
  ForRect(c, 0, bottom - 24, c.Width() - 1, bottom - 18, [&](int x, int y) {
    static constexpr int kProfile[7] = {4, 3, 2, 2, 2, 1, 0};
    c.Paint(x, y, look.beam[kProfile[y - (bottom - 24)]], kOpaque);
  });
  (void)store;
}

// Pushes everything behind the play back: colours lose part of their
// saturation and sink toward the store's shade, so the galleries and the
// actors on them carry the contrast.
void RecedeStoreBack(Canvas& c, int y0, int y1, const StoreLook& look) {
  ForRect(c, 0, y0, c.Width() - 1, y1, [&](int x, int y) {
    const Rgb col = c.Get(x, y);
    const int grey = (col.r * 30 + col.g * 59 + col.b * 11) / 100;
    const Rgb dull =
        Mix(col, Rgb{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey)}, 0.35);
    c.Put(x, y, Mix(look.shade, dull, look.keep));
  });
}

// A soft dithered shadow under a gallery, from `y0` (darkest) down over
// `rows` rows: the ceiling of each story is its darkest part.
void ShadeBelow(Canvas& c, int y0, int rows, const StoreLook& look, double strength) {
  for (int v = 0; v < rows; ++v) {
    const int y = y0 + v;
    if (y < 0 || y >= c.Height()) continue;
    const double amount = strength * (1.0 - static_cast<double>(v) / rows);
    for (int x = 0; x < c.Width(); ++x)
      if (amount > BayerThreshold(x, y)) c.Put(x, y, Mix(c.Get(x, y), look.shade, 0.5));
  }
}

// The lamps' flames and the moonlit glass stay bright after the back layer
// has been dimmed: small warm points that give each store its mood.
void RelightStoreLamps(Canvas& c, const StoreLook& look, Store store) {
  for (int story = 0; story < 3; ++story) {
    const int ceiling = kStoreFloors[story + 1].top + kGalleryDepth;
    for (int k = 0; k < 5; ++k) {
      const int cx = 48 + k * kPostEvery + ((story & 1) ? 24 : 0);
      if (cx > c.Width() - 20) continue;
      if (store == Store::Powder) {
        // A dithered halo round the lantern, then its flame.
        for (int dy = -9; dy <= 9; ++dy)
          for (int dx = -13; dx <= 13; ++dx) {
            const double d = std::sqrt(dx * dx + dy * dy * 2.0) / 13.0;
            const int px = cx + dx;
            const int py = ceiling + 9 + dy;
            if (d < 1 && 0.55 * (1 - d) > BayerThreshold(px, py)) c.Put(px, py, Mix(c.Get(px, py), look.light, 0.35));
          }
        c.FillRect(cx - 1, ceiling + 6, cx + 1, ceiling + 11, look.light, kOpaque);
        c.FillRect(cx, ceiling + 7, cx, ceiling + 10, kGlowHot, kOpaque);
      } else if (store == Store::ShipHold) {
        c.Paint(cx - 3, ceiling + 9, Mix(kGlowHot, look.shade, 0.3), kOpaque);
      } else if (store == Store::Treasury) {
        // Glints on the hanging strings of coins.
        const int h = kStoreFloors[story].top - ceiling;
        for (int y = ceiling + 2; y < ceiling + h / 2; y += 3) c.Paint(cx, y, Mix(kGold[3], look.shade, 0.35), kOpaque);
      } else if (store == Store::Brewery) {
        // Moonlight in the window slits.
        for (int x = cx - 6; x <= cx + 6; ++x)
          if ((x - cx + 7) % 3 != 0) c.Paint(x, ceiling + 8, Mix(look.light, look.shade, 0.45), kOpaque);
      }
    }
  }
}

Canvas DrawStore(Store store) {
  const StoreLook look = LookOf(store);
  Canvas c(492, 240);
  PaintStoreRoof(c, kStoreFloors[3].top, look, store);
  for (int story = 0; story < 3; ++story) {
    const int ceiling = kStoreFloors[story + 1].top + kGalleryDepth;
    const int floorTop = kStoreFloors[story].top;
    PaintStoreWall(c, ceiling, floorTop, look, store);
    PaintStoreLights(c, ceiling, floorTop, look, store, story);
    PaintStorePosts(c, ceiling, floorTop, look, story);
    PaintStoreGoods(c, floorTop, ceiling, look, store, story);
  }
  // The top gallery stands under the open roof with a low wall behind it.
  PaintStoreGoods(c, kStoreFloors[3].top, kStoreFloors[3].top - 34, look, store, 3);
  RecedeStoreBack(c, 0, kStoreFloors[0].top - 1, look);
  RelightStoreLamps(c, look, store);
  for (int story = 0; story < 3; ++story) ShadeBelow(c, kStoreFloors[story + 1].top + kGalleryDepth, 12, look, 0.8);
  for (const FloorSpan& f : kStoreFloors) PaintGallery(c, f.top, look);
  // Below floor 0: the stone footing of the storehouse.
  const int footing = kStoreFloors[0].top + kGalleryDepth;
  ForRect(c, 0, footing, c.Width() - 1, c.Height() - 1, [&](int x, int y) {
    const BrickCell b = BrickAt(x, y - footing, 21, 7, 4);
    double t = b.mortar ? 0.1 : 0.42 + 0.22 * (Hash01(b.column, b.course, 71u) - 0.5) - 0.02 * b.v;
    if (!b.mortar && b.v == 0) t += 0.14;
    if (!b.mortar && b.u == 0) t += 0.08;
    t += 0.1 * (Fbm(x, y, 5, 2, 73u) - 0.5) - 0.012 * (y - footing);
    c.Paint(x, y, RampPick(kStone, t, x, y), kOpaque);
  });
  RecedeStoreBack(c, footing, c.Height() - 1, look);
  PaintGallery(c, kStoreFloors[0].top, look);
  PaintStoreEnds(c, look);
  return c;
}

// ---------------------------------------------------------------------------
// Layouts 8..10: a gorge with a plank bridge high above the stony ground.
// The same near and far pictures serve three skies: violet night (8), the
// red sunset whose whole screen is then ANDed with (240, 120, 120) (9), and
// the storm whose screen is ANDed with (0, 0, 96), or with (127, 159, 255)
// in a lightning flash (10). So every channel stays below 128 (the AND keeps
// shading instead of wrapping), the near picture's bodies keep blue below 32
// (black in the storm) with blue rims above 96 on the walkable edges (lit in
// the storm), and the far ranges sit at blue 32..95 (dim layers in the storm:
// sky 96, back range 64, front range 32, near picture black).
const Ramp kGorgeRock = {Hex(0x100810), Hex(0x28141A), Hex(0x44241C), Hex(0x62361E), Hex(0x7C4C1E)};
const Ramp kGorgeMoss = {Hex(0x0C1C08), Hex(0x1C3A10), Hex(0x2E5618), Hex(0x48701C)};
const Ramp kGorgeWood = {Hex(0x180C08), Hex(0x3A2010), Hex(0x5C3414), Hex(0x7A4A18)};
constexpr Rgb kGorgeRim = Hex(0x7C6C7C);  // lit edge: blue 124 shows in the storm
constexpr Rgb kGorgeRope = Hex(0x6A5418);
const Ramp kFarCloud = {Hex(0x5A3C64), Hex(0x6A4C6E), Hex(0x785C78), Hex(0x7E6C7E)};

constexpr int kBridgeDepth = 7;
constexpr int kCliffLeft = 8;                             // rock face near column 5, where the floors begin
constexpr int kCliffRight = 547;                          // rock face near column 550, where the floors end
constexpr std::array<int, 2> kGorgePillars = {168, 384};  // left columns of two rock pillars

// Rock with a lit left side; `edge` is how far the pixel is from the shape's left boundary.
Rgb GorgeRockAt(int x, int y, uint32_t seed, double light) {
  const double n = Fbm(x, y, 10, 3, seed);
  const double crack = std::abs(ValueNoise(x * 0.7, y * 0.25, 6, seed + 5u) - 0.5);
  double t = 0.3 + 0.5 * (n - 0.5) + light;
  if (crack < 0.03) t -= 0.25;
  return RampPick(kGorgeRock, t, x, y);
}

void PaintGorgeGround(Canvas& c) {
  const FloorSpan& f = kCliffFloors[0];
  ForRect(c, 0, f.top, c.Width() - 1, c.Height() - 1, [&](int x, int y) {
    const int v = y - f.top;
    Rgb col;
    if (v == 0) {
      col = kGorgeRim;
    } else if (v < 4) {
      col = RampPick(kGorgeMoss, 0.8 - 0.2 * v + 0.2 * (Hash01(x, y, 81u) - 0.5), x, y);
      if (v == 3 && Hash01(x, 0, 82u) < 0.5) col = GorgeRockAt(x, y, 83u, 0.1);
    } else {
      // Flat stones of the old road, then bedrock.
      const BrickCell b = BrickAt(x + (v / 6) * 3, v - 4, 19, 6, 2);
      double t = b.mortar ? 0.05 : 0.55 - 0.03 * b.v + 0.2 * (Hash01(b.column, b.course, 84u) - 0.5) - 0.012 * v;
      if (!b.mortar && b.v == 0) t += 0.12;
      col = RampPick(kGorgeRock, t, x, y);
    }
    c.Paint(x, y, col, kOpaque);
  });
  // Grass blades over the lip.
  for (int x = 0; x < c.Width(); ++x) {
    const double g = ValueNoise(x, 0, 5, 85u);
    if (g > 0.62) c.Paint(x, f.top - 1, kGorgeMoss[3], kOpaque);
    if (g > 0.78 && x % 2 == 0) c.Paint(x, f.top - 2, kGorgeMoss[2], kOpaque);
  }
  // Boulders and shrubs along the old road, kept dark so they stay behind
  // the actors walking in front of them.
  Dice dice(86u);
  for (int x = 20 + dice.Range(0, 30); x < c.Width() - 12; x += dice.Range(34, 70)) {
    const int r = dice.Range(3, 6);
    if (dice.Range(0, 2) == 0) {
      for (int k = 0; k < 3; ++k) {
        const double cx = x + (k - 1) * r;
        const double ry = r * (k == 1 ? 1.0 : 0.7);
        c.FillEllipse(cx, f.top - ry, r * 0.9, ry, kGorgeMoss[0], kOpaque);
      }
      for (int dx = -2 * r; dx <= 2 * r; ++dx)
        for (int dy = 0; dy <= r; ++dy)
          if (c.Region(x + dx, f.top - r - 1 + dy) != 0 && c.Region(x + dx, f.top - r - 2 + dy) == 0 &&
              Hash01(x + dx, dy, 87u) < 0.7)
            c.Paint(x + dx, f.top - r - 1 + dy, kGorgeMoss[1], kOpaque);
    } else {
      for (int dy = -r; dy <= 0; ++dy)
        for (int dx = -r - 2; dx <= r + 2; ++dx) {
          const double u = dx / (r + 2.0);
          const double v = dy / static_cast<double>(r);
          if (u * u + v * v > 1.0) continue;
          const double light = 0.05 - 0.25 * u - 0.25 * v;
          c.Paint(x + dx, f.top - 1 + dy, GorgeRockAt(x + dx, f.top + dy, 88u, light - 0.1), kOpaque);
        }
      c.Paint(x - r / 2, f.top - r, kGorgeRock[3], kOpaque);
    }
  }
}

// The gorge's walls at both ends: rock in uneven strata whose faces step in
// and out, ledges with grass and ivy, the left wall in shadow and the right
// one lit. They stand behind the road, so the floors run on in front of them.
void PaintGorgeCliffs(Canvas& c) {
  const int ground = kCliffFloors[0].top;
  for (int y = 0; y < ground; ++y) {
    const double layer = y / 31.0 + 0.5 * ValueNoise(0, y, 40, 84u);
    const double inLayer = layer - std::floor(layer);
    const int stratum = static_cast<int>(layer);
    const double step = 6 * (Hash01(stratum, 0, 85u) - 0.5) * (1.0 - 0.6 * inLayer);
    const int leftFace =
        static_cast<int>(26 + 9 * ValueNoise(0, y, 60, 86u) + step + 3 * (ValueNoise(0, y, 6, 83u) - 0.5));
    const int rightFace =
        static_cast<int>(532 - 9 * ValueNoise(1, y, 60, 87u) - step - 3 * (ValueNoise(1, y, 6, 82u) - 0.5));
    const double strataLight = inLayer < 0.06 ? 0.28 : (inLayer > 0.92 ? -0.2 : 0.0);
    for (int x = 0; x <= leftFace; ++x) {
      double light = -0.12 + strataLight * 0.6 - 0.15 * (x > leftFace - 4);
      if (x == leftFace) light = -0.3;
      c.Paint(x, y, GorgeRockAt(x, y, 88u, light), kOpaque);
    }
    for (int x = rightFace; x < c.Width(); ++x) {
      double light = 0.02 + strataLight + (x < rightFace + 4 ? 0.18 : 0.0);
      if (x == rightFace) light = 0.3;
      c.Paint(x, y, x == rightFace && y % 3 == 0 ? kGorgeRim : GorgeRockAt(x, y, 89u, light), kOpaque);
    }
    // Grass on the top of each stratum, ivy trailing down the faces.
    if (inLayer < 0.04) {
      for (int x = leftFace - 8; x <= leftFace + 1; ++x)
        if (ValueNoise(x, y, 3, 81u) < 0.55) c.Paint(x, y - 1, kGorgeMoss[1], kOpaque);
      for (int x = rightFace - 1; x <= rightFace + 8; ++x)
        if (ValueNoise(x, y, 3, 80u) < 0.55) c.Paint(x, y - 1, kGorgeMoss[2], kOpaque);
    }
    for (int x = leftFace - 5; x <= leftFace; ++x)
      if (Fbm(x, y, 6, 2, 79u) > 0.64)
        c.Paint(x, y, RampPick(kGorgeMoss, 0.3 + 0.3 * Hash01(x, y, 78u), x, y), kOpaque);
    for (int x = rightFace; x <= rightFace + 6; ++x)
      if (Fbm(x, y, 6, 2, 77u) > 0.62)
        c.Paint(x, y, RampPick(kGorgeMoss, 0.5 + 0.4 * Hash01(x, y, 76u), x, y), kOpaque);
  }
}

// A small pine growing out of a rock ledge; (x, y) is its root.
void PaintGorgePine(Canvas& c, int x, int y, int height, int lean) {
  for (int d = 0; d < height; ++d) c.Paint(x + (lean * d) / height, y - d, kGorgeWood[1], kOpaque);
  // Flat pads of needles along the trunk.
  for (int k = 0; k < 3; ++k) {
    const int py = y - height + 2 + k * (height / 3);
    const int px = x + (lean * (height - 2 - k * (height / 3))) / height;
    const int half = 3 + k * 2;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        if (std::abs(dx) == half && dy != 0) continue;
        const double t = 0.55 - 0.3 * dy - 0.04 * dx + 0.2 * (Hash01(px + dx, py + dy, 150u) - 0.5);
        c.Paint(px + dx, py + dy, RampPick(kGorgeMoss, t, px + dx, py + dy), kOpaque);
      }
  }
}

// A rock stack from the ground up to the bridge: stepped strata, wider at
// its foot, lit from the left, with ivy and grass on its ledges.
void PaintGorgePillar(Canvas& c, int left) {
  const int top = kCliffFloors[1].top + kBridgeDepth;
  const int bottom = kCliffFloors[0].top - 1;
  for (int y = top; y <= bottom; ++y) {
    const double f = static_cast<double>(y - top) / (bottom - top);
    // Strata of uneven thickness; each sticks out a little at its top.
    const double layer = (y - top) / 23.0 + 0.4 * ValueNoise(left, y, 30, 94u);
    const double inLayer = layer - std::floor(layer);
    const int stratum = static_cast<int>(layer);
    const double bulge = 3 * (Hash01(stratum, left, 95u) - 0.3) * (1 - inLayer);
    const double wobble = 2.5 * (ValueNoise(left, y, 12, 90u) - 0.5);
    const int x0 = static_cast<int>(left + wobble - 10 * f * f - bulge);
    const int x1 = static_cast<int>(left + 26 + wobble + 11 * f * f + bulge);
    for (int x = x0; x <= x1; ++x) {
      const double across = static_cast<double>(x - x0) / std::max(1, x1 - x0);
      double light = 0.25 - 0.5 * across;
      if (inLayer < 0.06)
        light += 0.3;  // lit top of a stratum
      else if (inLayer > 0.93)
        light -= 0.25;  // its shadowed underside
      if (x == x0) light = 0.35;
      if (x == x1) light = -0.3;
      c.Paint(x, y, GorgeRockAt(x, y, 91u + left, light), kOpaque);
    }
    // Grass along each stratum's top and ivy down the lit side.
    if (inLayer < 0.05)
      for (int x = x0; x <= x1; ++x)
        if (ValueNoise(x, y, 4, 96u) < 0.45) c.Paint(x, y - 1, kGorgeMoss[Hash01(x, y, 97u) < 0.5 ? 1 : 2], kOpaque);
    for (int x = x0; x < x0 + 7; ++x)
      if (Fbm(x, y, 5, 2, 92u + left) > 0.6)
        c.Paint(x, y, RampPick(kGorgeMoss, 0.5 + 0.4 * Hash01(x, y, 93u), x, y), kOpaque);
  }
  // A pine leaning out from a ledge, and scree round the foot.
  PaintGorgePine(c, left + 2, top + 150 + (left % 40), 16, -6);
  for (int k = 0; k < 9; ++k) {
    const int rx = left - 16 + (k * 53 + left) % 60;
    const int r = 2 + (k * 7) % 4;
    c.FillEllipse(rx, bottom - r / 2, r + 1, r, kGorgeRock[1], kOpaque);
    c.Paint(rx - 1, bottom - r, kGorgeRock[3], kOpaque);
  }
}

// The bridge: plank deck on two beams, posts and a sagging rope rail.
void PaintGorgeBridge(Canvas& c) {
  const FloorSpan& f = kCliffFloors[1];
  ForRect(c, 0, f.top, c.Width() - 1, f.top + kBridgeDepth - 1, [&](int x, int y) {
    const int v = y - f.top;
    Rgb col;
    if (v == 0) {
      col = kGorgeRim;
    } else if (v <= 2) {
      const bool gap = x % 7 == 0;  // the joints between the planks
      col = gap ? kGorgeWood[0] : kGorgeWood[v == 1 ? 3 : 2];
    } else if (v == 3) {
      col = kGorgeWood[0];
    } else {
      col = kGorgeWood[v == 4 ? 2 : v == 5 ? 1 : 0];
      if (v == 5 && x % 28 == 3) col = kGorgeRope;  // rope lashings
    }
    c.Paint(x, y, col, kOpaque);
  });
  // Posts every 48 columns and the rope rail between them.
  constexpr int kPostStep = 48;
  constexpr int kRailHeight = 13;
  for (int px = kCliffLeft + 4; px < kCliffRight; px += kPostStep) {
    for (int y = f.top - kRailHeight; y < f.top; ++y) {
      c.Paint(px, y, kGorgeWood[3], kOpaque);
      c.Paint(px + 1, y, kGorgeWood[1], kOpaque);
    }
    c.Paint(px, f.top - kRailHeight - 1, kGorgeWood[2], kOpaque);
    const int next = std::min(px + kPostStep, kCliffRight);
    for (int x = px + 2; x < next; ++x) {
      const double s = static_cast<double>(x - px) / (next - px);
      const int sag = static_cast<int>(std::lround(4 * std::sin(s * 3.14159)));
      const int y = f.top - kRailHeight + 1 + sag;
      c.Paint(x, y, kGorgeRope, kOpaque);
      // Thin hangers down to the deck every few columns.
      if ((x - px) % 8 == 4)
        for (int yy = y + 1; yy < f.top; ++yy) c.Paint(x, yy, kGorgeWood[1], kOpaque);
    }
  }
  // Ropes hanging under the deck, swaying.
  for (int k = 0; k < 14; ++k) {
    const int x0 = 30 + k * 37 + (k * 13) % 11;
    const int len = 10 + (k * 29) % 23;
    for (int d = 0; d < len; ++d) {
      const int x = x0 + static_cast<int>(std::lround(1.5 * std::sin(d * 0.2 + k)));
      c.Paint(x, f.top + kBridgeDepth + d, kGorgeRope, kOpaque);
    }
  }
}

Canvas DrawGorgeNear() {
  Canvas c(560, 560);
  for (int left : kGorgePillars) PaintGorgePillar(c, left);
  PaintGorgeCliffs(c);
  for (const auto& p :
       std::array<std::array<int, 4>, 4>{{{30, 230, 18, 9}, {24, 400, 14, 7}, {530, 180, 20, -9}, {536, 330, 15, -7}}})
    PaintGorgePine(c, p[0], p[1], p[2], p[3]);
  PaintGorgeBridge(c);
  PaintGorgeGround(c);
  return c;
}

// The far picture, back to front: a high jagged range, rock pinnacles with
// pines in the haze, Kelmodo's castle on the left peak, and a forested front
// range, with mist pooling at the foot of every layer. Its lower middle stays
// open: in layout 9 the sun sets there (far row 480, columns 224..374 as the
// view scrolls), and a mountain under the sun would turn teal. The back
// layers keep blue at 64..95 and the front ones at 32..63 (the storm's AND
// leaves them as two dim steps under its sky of 96).
const Ramp kFarHigh = {Hex(0x2C2444), Hex(0x362C4A), Hex(0x403450), Hex(0x4C3E56), Hex(0x5E4E5C)};
const Ramp kFarSpire = {Hex(0x2A2044), Hex(0x34284A), Hex(0x403050), Hex(0x4C3C56), Hex(0x5C4A5E)};
const Ramp kFarForest = {Hex(0x141020), Hex(0x1C1628), Hex(0x261E2E), Hex(0x302634), Hex(0x3C303C)};
const Ramp kFarMist = {Hex(0x3E3250), Hex(0x4A3C56), Hex(0x56465A), Hex(0x64525E)};
constexpr Rgb kFarWindow = Hex(0x7C5C20);

double FarRidge(double x, double base, double height, uint32_t seed) { return base - height * Fbm(x, 0, 60, 4, seed); }

// How high the ranges may rise at a column: low round the sunset, high at the sides.
double FarValley(int x) {
  const double v = std::clamp((std::abs(x - 300.0) - 100.0) / 120.0, 0.0, 1.0);
  return v * v;
}

// A layer of mountains from a ridge line down to the bottom, lit from the
// left by the slope of the ridge, with sharp gullies down the faces.
template <typename RidgeFn>
void PaintFarLayer(Canvas& c, const Ramp& ramp, RidgeFn ridge, double base, uint32_t seed) {
  for (int x = 0; x < c.Width(); ++x) {
    const double top = ridge(x);
    const double slope = ridge(x + 1) - ridge(x - 1);
    for (int y = std::max(0, static_cast<int>(top)); y < c.Height(); ++y) {
      const double dy = y - top;
      double t = 0.5 + 0.22 * std::clamp(slope, -1.5, 1.5) - 0.004 * dy;
      // Gullies: dark streaks running down from the ridge.
      const double gully = std::abs(ValueNoise(x * 0.9 + 0.15 * dy, dy * 0.05, 7, seed) - 0.5);
      if (gully < 0.04 && dy > 2) t -= 0.22;
      t += 0.06 * (Fbm(x, y, 9, 2, seed + 1u) - 0.5);
      if (dy < 1) t = 0.92;  // moonlit rim
      // The foot of the layer sinks into mist.
      const double mist = std::clamp((y - base) / 40.0, 0.0, 0.8);
      Rgb col = RampPick(ramp, t, x, y);
      if (mist > BayerThreshold(x, y) * 1.6) col = RampPick(kFarMist, 0.2 + 0.4 * mist, x, y);
      c.Paint(x, y, col, kOpaque);
    }
  }
}

// A tall rock pinnacle with a flat top, strata ledges and a pine or two.
void PaintFarSpire(Canvas& c, int cx, int top, int halfWidth, int foot, uint32_t seed) {
  for (int y = top; y < foot; ++y) {
    const double f = static_cast<double>(y - top) / (foot - top);
    // Bulging, eroded sides and a rounded top.
    const double wobble = 3.5 * (ValueNoise(cx, y, 9, seed) - 0.5) + 1.5 * (ValueNoise(cx + 50, y, 3, seed) - 0.5);
    const double cap = std::sqrt(std::min(1.0, (y - top + 1) / 5.0));
    const double half = (halfWidth * (0.7 + 0.5 * f) + wobble) * cap;
    const int x0 = static_cast<int>(cx - half);
    const int x1 = static_cast<int>(cx + half);
    const int stratum = static_cast<int>((y - top) + 6 * ValueNoise(cx, y, 40, seed + 7u));
    const bool ledge = stratum % 15 == 0 && y > top + 3;
    for (int x = x0; x <= x1; ++x) {
      const double across = (x - x0) / std::max(1.0, static_cast<double>(x1 - x0));
      double t = 0.6 - 0.6 * across + 0.12 * (Fbm(x, y, 5, 2, seed + 3u) - 0.5);
      if (ledge) t += 0.2;
      if (stratum % 15 == 1) t -= 0.15;
      if (x == x0) t = 0.8;
      const double mist = std::clamp((f - 0.55) / 0.45, 0.0, 1.0);
      Rgb col = RampPick(kFarSpire, t, x, y);
      if (mist > BayerThreshold(x, y) * 1.3) col = RampPick(kFarMist, 0.15 + 0.45 * mist, x, y);
      c.Paint(x, y, col, kOpaque);
    }
  }
  // Pines clinging to the top.
  Dice dice(seed);
  for (int k = 0; k < 2; ++k) {
    const int px = cx + dice.Range(-halfWidth + 2, halfWidth - 2);
    const int h = dice.Range(5, 9);
    for (int d = 0; d < h; ++d) {
      const int half = (d * 3) / h + (d % 3 == 2 ? 1 : 0);
      for (int dx = -half; dx <= half; ++dx)
        c.Paint(px + dx, top - h + d, dx < 0 ? kFarForest[3] : kFarForest[1], kOpaque);
    }
  }
}

// A curved castle roof: eave row y, half width w.
void PaintFarRoof(Canvas& c, int cx, int y, int w) {
  for (int r = 0; r < 4; ++r) {
    const int half = w - (3 - r) * 2 + (r == 3 ? 2 : 0);
    for (int x = cx - half; x <= cx + half; ++x)
      c.Paint(x, y - 3 + r, r == 3 ? kFarHigh[4] : kFarForest[r < 2 ? 2 : 1], kOpaque);
  }
  c.Paint(cx - w - 1, y - 1, kFarHigh[4], kOpaque);  // upturned eave tips
  c.Paint(cx + w + 1, y - 1, kFarHigh[3], kOpaque);
}

// Kelmodo's castle: a stone base, three storeys of dark walls with lit
// windows under curved roofs, a watchtower and walls running down the slope.
void PaintFarCastle(Canvas& c, int cx, int ground) {
  // Stone base, wider at the foot.
  for (int y = ground - 12; y < ground + 4; ++y) {
    const int half = 20 + (y - (ground - 12)) / 2;
    for (int x = cx - half; x <= cx + half; ++x) {
      const BrickCell b = BrickAt(x, y, 5, 3, 0);
      Rgb col = b.mortar ? kFarForest[1] : (x < cx - half + 3 ? kFarSpire[4] : kFarSpire[2]);
      c.Paint(x, y, col, kOpaque);
    }
  }
  // Storeys, each narrower, with windows; roofs over each.
  const std::array<std::array<int, 2>, 3> kStoreys = {{{16, 11}, {12, 10}, {8, 9}}};
  int base = ground - 12;
  for (const auto& s : kStoreys) {
    const int half = s[0];
    for (int y = base - s[1]; y < base; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        Rgb col = x == cx - half ? kFarHigh[2] : kFarForest[3];
        const int v = y - (base - s[1]);
        if (v >= 4 && v <= 6 && (x - cx + 64) % 5 == 1) col = kFarWindow;
        c.Paint(x, y, col, kOpaque);
      }
    PaintFarRoof(c, cx, base - s[1] + 1, half + 4);
    base -= s[1] + 1;
  }
  // The top ridge with its two horns.
  c.Paint(cx - 6, base - 2, kFarWindow, kOpaque);
  c.Paint(cx + 6, base - 2, kFarWindow, kOpaque);
  // A watchtower on the right and walls stepping down both sides.
  for (int y = ground - 30; y < ground; ++y)
    for (int x = cx + 30; x <= cx + 36; ++x) {
      Rgb col = x == cx + 30 ? kFarHigh[2] : kFarForest[3];
      if (y - (ground - 30) == 8 && x == cx + 33) col = kFarWindow;
      c.Paint(x, y, col, kOpaque);
    }
  PaintFarRoof(c, cx + 33, ground - 29, 6);
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 40; ++k) {
      const int x = cx + side * (22 + k);
      const int y = ground + k / 2;
      for (int d = 0; d < 4; ++d) c.Paint(x, y - d, d == 3 ? kFarHigh[4] : kFarForest[2], kOpaque);
    }
}

Canvas DrawGorgeFar() {
  Canvas c(560, 560);
  // The high range: jagged peaks standing in the haze.
  PaintFarLayer(
      c, kFarHigh,
      [](int x) {
        // Jagged: a sharp crease added to the rolling ridge.
        const double crease = std::abs(ValueNoise(x, 0, 14, 94u) - 0.5);
        return FarRidge(x, 500, 4 + 256 * FarValley(x), 95u) - 30 * FarValley(x) * (0.5 - crease);
      },
      470, 98u);
  // Pinnacles between the ranges, clear of the sunset (columns 216..382).
  const std::array<std::array<int, 4>, 9> kSpires = {{{28, 300, 9, 515},
                                                      {140, 330, 7, 515},
                                                      {196, 372, 6, 515},
                                                      {404, 364, 7, 515},
                                                      {452, 290, 10, 515},
                                                      {520, 262, 8, 515},
                                                      {78, 350, 6, 515},
                                                      {207, 420, 4, 515},
                                                      {392, 410, 4, 515}}};
  for (const auto& s : kSpires) PaintFarSpire(c, s[0], s[1], s[2], s[3], 99u + s[0]);
  // The front range under a blanket of forest.
  auto front = [](int x) {
    const double ridge = FarRidge(x + 300, 522, 14 + 120 * FarValley(x), 96u);
    return ridge - 2.5 * ValueNoise(x, 0, 3, 100u);  // tree tops along the ridge
  };
  for (int x = 0; x < c.Width(); ++x) {
    const double top = front(x);
    for (int y = std::max(0, static_cast<int>(top)); y < c.Height(); ++y) {
      const double dy = y - top;
      // Rounded tree crowns in rows, lit from the upper left.
      const double crown = ValueNoise(x, y * 1.6, 4, 101u);
      double t = 0.35 + 0.45 * (crown - 0.5) - 0.006 * dy + 0.15 * (ValueNoise(x, y, 12, 102u) - 0.5);
      if (dy < 1) t = 0.85;
      c.Paint(x, y, RampPick(kFarForest, t, x, y), kOpaque);
    }
  }
  // Kelmodo's castle on the left peak of the front range.
  const int castleX = 96;
  PaintFarCastle(c, castleX, static_cast<int>(front(castleX)) + 2);
  // Long clouds drifting across the upper sky, lit on their upper edge.
  const std::array<std::array<int, 3>, 8> kClouds = {{{60, 300, 70},
                                                      {250, 262, 54},
                                                      {420, 330, 80},
                                                      {150, 396, 46},
                                                      {480, 418, 40},
                                                      {330, 372, 34},
                                                      {90, 236, 40},
                                                      {470, 228, 56}}};
  for (const auto& cl : kClouds) {
    for (int y = cl[1] - 8; y <= cl[1] + 4; ++y)
      for (int x = cl[0] - cl[2]; x <= cl[0] + cl[2]; ++x) {
        const double dx = static_cast<double>(x - cl[0]) / cl[2];
        const double lumps = 4 + 4 * ValueNoise(x, 0, 9, 97u + cl[0]);
        const double dy = y < cl[1] ? (cl[1] - y) / lumps : (y - cl[1]) / 4.0;
        if (dx * dx + dy * dy > 1.0) continue;
        const double t = 0.75 - 0.6 * (y - cl[1] + 8) / 12.0 + 0.2 * (1 - std::abs(dx));
        c.Paint(x, y, RampPick(kFarCloud, t, x, y), kOpaque);
      }
  }
  return c;
}

// ---------------------------------------------------------------------------
// Layout 11: the demon lord's terrace above the night, with floating rocks.
// The sky is the background colour that brightens as the final boss weakens,
// so everything but the structure is left open.
const Ramp kSlate = {Hex(0x0C0814), Hex(0x1E1630), Hex(0x30244A), Hex(0x463664), Hex(0x62507E), Hex(0x8470A0)};
const Ramp kCrystal = {Hex(0x3A0C5C), Hex(0x6A20A0), Hex(0xA050E0), Hex(0xD8A8FF)};
const Ramp kFlame = {Hex(0x801808), Hex(0xD04010), Hex(0xF89028), Hex(0xFFE890)};

constexpr int kRockDepth = 6;  // rows of dressed stone before the raw rock below

// Dressed stone slab with a gold lip, then raw rock tapering to a point: a
// floating island. Ledges that meet a wall are carried by it instead.
void PaintFinalRock(Canvas& c, const FloorSpan& f, bool wallLeft, bool wallRight, uint32_t seed) {
  const int width = f.right - f.left + 1;
  ForRect(c, f.left, f.top, f.right, f.top + kRockDepth - 1, [&](int x, int y) {
    const int v = y - f.top;
    Rgb col;
    if (v == 0) {
      col = kGold[3];
    } else if (v == 1) {
      col = (x - f.left) % 8 == 4 ? kGold[4] : kGold[1];
    } else {
      const BrickCell b = BrickAt(x - f.left, v - 2, 12, 4, static_cast<int>(seed % 5));
      double t = b.mortar ? 0.1 : 0.55 + 0.2 * (Hash01(b.column, f.top, seed) - 0.5) - 0.06 * b.v;
      if (!b.mortar && b.u == 0) t += 0.12;
      col = RampPick(kSlate, t, x, y);
    }
    if (x == f.left && !wallLeft && v > 0) col = kSlate[4];
    if (x == f.right && !wallRight && v > 0) col = kSlate[0];
    c.Paint(x, y, col, kOpaque);
  });
  // The rock below: deepest in the middle of a floating ledge, a short
  // corbel under a ledge that leans on a wall.
  const int maxDepth = std::clamp(width / 3, 10, 34);
  for (int x = f.left; x <= f.right; ++x) {
    const double across = (x - f.left + 0.5) / width;
    double depth;
    if (wallLeft && !wallRight)
      depth = maxDepth * (1 - across) * (1 - across);
    else if (wallRight && !wallLeft)
      depth = maxDepth * across * across;
    else if (wallLeft && wallRight)
      depth = 4;
    else
      depth = maxDepth * std::pow(std::sin(across * 3.14159), 0.8);
    depth *= 0.75 + 0.5 * ValueNoise(x, 0, 5, seed + 3u);
    const int bottom = f.top + kRockDepth + static_cast<int>(depth);
    for (int y = f.top + kRockDepth; y < bottom; ++y) {
      const double down = static_cast<double>(y - f.top - kRockDepth) / std::max(1.0, depth);
      double t = 0.42 - 0.35 * down - 0.3 * (across - 0.5) + 0.15 * (Fbm(x, y, 6, 2, seed + 4u) - 0.5);
      if (y == bottom - 1) t = 0.05;
      Rgb col = RampPick(kSlate, t, x, y);
      // Veins of purple crystal in the rock.
      const double vein = std::abs(ValueNoise(x * 0.5, y, 7, seed + 6u) - 0.5);
      if (vein < 0.025) col = kCrystal[1];
      c.Paint(x, y, col, kOpaque);
    }
  }
  // A few glowing crystals hanging beneath.
  Dice dice(seed);
  for (int k = 0; k < width / 30 + 1; ++k) {
    const int x = f.left + 6 + dice.Range(0, std::max(1, width - 12));
    int y = f.top + kRockDepth;
    while (c.Region(x, y + 1) != 0 && y < c.Height() - 1) ++y;
    for (int d = 0; d < 5; ++d) {
      const int half = d < 2 ? 1 : 0;
      for (int dx = -half; dx <= half; ++dx) c.Paint(x + dx, y + d, kCrystal[dx < 0 ? 3 : d < 3 ? 2 : 1], kOpaque);
    }
  }
}

// A wall of great blocks with torches, beyond the terrace's ends.
void PaintFinalWall(Canvas& c, int x0, int x1, bool leftSide) {
  ForRect(c, x0, 0, x1, c.Height() - 1, [&](int x, int y) {
    const BrickCell b = BrickAt(x, y, 8, 10, leftSide ? 0 : 4);
    double t = b.mortar ? 0.08 : 0.4 + 0.2 * (Hash01(b.column, b.course, 111u) - 0.5) - 0.02 * b.v;
    if (!b.mortar && b.v == 0) t += 0.12;
    const bool face = leftSide ? x == x1 : x == x0;
    if (face) t = leftSide ? 0.2 : 0.7;
    c.Paint(x, y, RampPick(kSlate, t, x, y), kOpaque);
  });
}

void PaintTorch(Canvas& c, int x, int y) {
  // Bracket, bowl and a tall flame.
  c.FillRect(x - 2, y, x + 2, y + 1, kGold[1], kOpaque);
  c.FillRect(x - 1, y + 2, x + 1, y + 4, kGold[0], kOpaque);
  static constexpr int kHalf[9] = {0, 0, 1, 1, 2, 2, 2, 2, 1};
  for (int d = 0; d < 9; ++d)
    for (int dx = -kHalf[d]; dx <= kHalf[d]; ++dx) {
      const double t = 0.3 + 0.08 * d - 0.25 * std::abs(dx);
      c.Paint(x + dx, y - 9 + d, RampPick(kFlame, t, x + dx, y - 9 + d), kOpaque);
    }
  c.Paint(x, y - 3, kFlame[3], kOpaque);
  c.Paint(x, y - 2, kFlame[3], kOpaque);
}

Canvas DrawFinalStage() {
  Canvas c(511, 240);
  const int leftWall = kFinalFloors[0].left - 1;    // columns 0..7
  const int rightWall = kFinalFloors[0].right + 1;  // columns 504..510
  // The terrace: floor 0 over a balustraded wall falling away into the dark.
  const FloorSpan& ground = kFinalFloors[0];
  ForRect(c, 0, ground.top, c.Width() - 1, c.Height() - 1, [&](int x, int y) {
    const int v = y - ground.top;
    Rgb col;
    if (v == 0) {
      col = kGold[3];
    } else if (v == 1) {
      col = x % 8 == 4 ? kGold[4] : kGold[1];
    } else if (v < 8) {
      // Floor tiles in a checker of two slates.
      const bool odd = ((x / 10) + ((v - 2) / 3)) & 1;
      col = RampPick(kSlate, (odd ? 0.55 : 0.4) - 0.04 * (v - 2), x, y);
      if (x % 10 == 0) col = kSlate[0];
    } else if (v == 8) {
      col = kSlate[0];
    } else {
      // The terrace wall: big blocks with arches of purple glow.
      const BrickCell b = BrickAt(x, v - 9, 16, 8, 3);
      double t = b.mortar ? 0.06 : 0.33 + 0.15 * (Hash01(b.column, b.course, 121u) - 0.5) - 0.015 * v;
      if (!b.mortar && b.v == 0) t += 0.1;
      col = RampPick(kSlate, t, x, y);
      const int ax = x % 40;
      const int ay = v - 14;
      if (ax >= 14 && ax <= 26 && ay >= 0) {
        const double dx = (ax - 20) / 6.0;
        const double top = 6 * (1 - std::sqrt(std::max(0.0, 1 - dx * dx)));
        if (ay >= top) col = RampPick(kCrystal, 0.6 - 0.04 * ay, x, y);
        if (ay >= top && (ax == 14 || ax == 26)) col = kSlate[0];
      }
    }
    c.Paint(x, y, col, kOpaque);
  });
  PaintFinalWall(c, 0, leftWall, true);
  PaintFinalWall(c, rightWall, c.Width() - 1, false);
  // Torches on the walls and chains hanging from the dark above.
  for (int y : {60, 140}) {
    PaintTorch(c, leftWall - 3, y);
    PaintTorch(c, rightWall + 3, y + 24);
  }
  const std::array<std::array<int, 2>, 5> kChains = {{{140, 80}, {176, 120}, {330, 60}, {356, 90}, {460, 40}}};
  for (const auto& ch : kChains)
    for (int y = 0; y < ch[1]; ++y) {
      const bool link = (y % 4) < 3;
      c.Paint(ch[0], y, link ? kSlate[4] : kSlate[2], kOpaque);
      if (y % 4 == 1) c.Paint(ch[0] + 1, y, kSlate[1], kOpaque);
    }
  for (int i = 1; i < 8; ++i) {
    const FloorSpan& f = kFinalFloors[i];
    PaintFinalRock(c, f, f.left <= kFinalFloors[0].left, f.right >= kFinalFloors[0].right, 131u + 17u * i);
  }
  return c;
}

bool SameMask(const RgbaImage& a, const RgbaImage& b) { return a.pixels == b.pixels; }

}  // namespace

void DrawStagePictures(PictureBook& book) {
  const Canvas stone = DrawTower(TowerLook::Stone);
  const Canvas lacquer = DrawTower(TowerLook::Lacquer);
  if (!SameMask(stone.Mask(), lacquer.Mask()))
    book.Errors().push_back("img_zenkubo_stage: layouts 1 and 2 differ in shape");
  book.Put(Img::img_zenkubo_stage, 0, stone.Mask());
  book.Put(Img::img_zenkubo_stage, 1, stone.Image());
  book.Put(Img::img_zenkubo_stage, 2, lacquer.Image());
  const Canvas keep = DrawKeep();
  book.Put(Img::img_zenkubo_stage, 3, keep.Mask());
  book.Put(Img::img_zenkubo_stage, 4, keep.Image());

  const std::array<Store, 4> stores = {Store::Brewery, Store::ShipHold, Store::Powder, Store::Treasury};
  for (int k = 0; k < 4; ++k) {
    const Canvas store = DrawStore(stores[k]);
    if (k == 0) book.Put(Img::img_tarupon_stage, 0, store.Mask());
    book.Put(Img::img_tarupon_stage, k + 1, store.Image());
  }

  const Canvas near = DrawGorgeNear();
  const Canvas far = DrawGorgeFar();
  book.Put(Img::img_kelmodo_stage, 0, near.Mask());
  book.Put(Img::img_kelmodo_stage, 1, near.Image());
  book.Put(Img::img_kelmodo_stage, 2, far.Mask());
  book.Put(Img::img_kelmodo_stage, 3, far.Image());

  const Canvas final = DrawFinalStage();
  book.Put(Img::img_mirokan_stage, 0, final.Mask());
  book.Put(Img::img_mirokan_stage, 1, final.Image());
}
