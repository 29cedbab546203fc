// Contact sheets of the picture sets and the stage overlays of the layouts.
#include "app/asset_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "base/numeric.h"
#include "core/scene_setup.h"
#include "player/hero_motion.h"
#include "render/raster/catalogue.h"
#include "render/stage_backgrounds.h"

namespace {

constexpr uint32_t kSheetColour = 0xFF303038u;
constexpr uint32_t kCheckLight = 0xFFA8A8A8u;
constexpr uint32_t kCheckDark = 0xFF8C8C8Cu;
constexpr uint32_t kLabelColour = 0xFFF0F0F0u;
constexpr uint32_t kOutlineEdge = 0xFF000000u;

// Digits 0..9 and a dash in a 3 x 5 grid, one row of three bits per entry, top
// first.
constexpr std::array<std::array<uint8_t, 5>, 11> kGlyphs{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
    {0, 0, 7, 0, 0},
}};
constexpr int kDigitScale = 2;
constexpr int kDigitAdvance = 4 * kDigitScale;

RgbaImage Blank(int width, int height, uint32_t colour) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, colour);
  return image;
}

void Plot(RgbaImage& image, int x, int y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.At(x, y) = colour;
}

void FillRect(RgbaImage& image, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) image.At(x, y) = colour;
}

int LabelWidth(const std::string& text) { return static_cast<int>(text.size()) * kDigitAdvance - kDigitScale; }

// Digits and dashes in the glyph grid with the top-left corner at (x, y).
void DrawLabel(RgbaImage& image, const std::string& text, int x, int y, uint32_t colour) {
  for (const char c : text) {
    const auto& rows = kGlyphs[c == '-' ? 10 : static_cast<size_t>(c - '0')];
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 3; ++b)
        if (rows[static_cast<size_t>(r)] & (4 >> b))
          FillRect(image, x + b * kDigitScale, y + r * kDigitScale, x + (b + 1) * kDigitScale,
                   y + (r + 1) * kDigitScale, colour);
    x += kDigitAdvance;
  }
}

void Checkerboard(RgbaImage& image, int x0, int y0, int width, int height, int cell) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      Plot(image, x0 + x, y0 + y, ((x / cell + y / cell) % 2 == 0) ? kCheckLight : kCheckDark);
}

// Large pictures are enlarged less than sprites so the sheet stays a sheet.
int SheetScale(Img set) {
  const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
  return std::clamp(256 / std::max<int>(info.width, info.height), 2, 8);
}

}  // namespace

RgbaImage ContactSheetPicture(Img set) {
  const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
  const int scale = SheetScale(set);
  const int margin = 8;
  // Cells are as large as the set's largest picture, so one grid fits all.
  int cellW = 0, cellH = 0;
  for (int i = 0; i < info.slots; ++i) {
    if (!PictureExists(set, i)) continue;
    const PicSize size = PictureSize(set, i);
    cellW = std::max(cellW, size.width * scale);
    cellH = std::max(cellH, size.height * scale);
  }
  const int labelW = LabelWidth(std::to_string(info.slots - 1)) + margin / 2;
  const int pitchX = labelW + cellW + margin, pitchY = cellH + margin;
  const int columns = std::clamp(1200 / pitchX, 1, static_cast<int>(info.slots));
  const int rows = (info.slots + columns - 1) / columns;
  RgbaImage sheet = Blank(margin + columns * pitchX, margin + rows * pitchY, kSheetColour);
  for (int i = 0; i < info.slots; ++i) {
    const int x0 = margin + (i % columns) * pitchX, y0 = margin + (i / columns) * pitchY;
    DrawLabel(sheet, std::to_string(i), x0, y0, kLabelColour);
    if (!PictureExists(set, i)) continue;  // the gap stays numbered and empty
    const RgbaImage& picture = Pic(set, i);
    const int px = x0 + labelW;
    Checkerboard(sheet, px, y0, picture.width * scale, picture.height * scale, std::max(scale * 2, 8));
    for (int y = 0; y < picture.height * scale; ++y)
      for (int x = 0; x < picture.width * scale; ++x) {
        const uint32_t p = picture.At(x / scale, y / scale);
        if ((p >> 24) != 0) Plot(sheet, px + x, y0 + y, p | 0xFF000000u);
      }
  }
  return sheet;
}

LayoutPlan PlanLayoutProc(World& world, Integer layout) {
  world.stageLayout = layout;
  world.sceneNo = layout == 11 ? 20 : 1;
  world.bonusStage = false;
  world.frogPose = 0;
  world.shakeTimer = 0;
  for (ActorRecord& actor : world.entities) actor = ActorRecord{};
  // A leader of kind 1 keeps the perched toad off the picture.
  world.entities[35].kind = 1;
  if (layout == 11) {
    // The final boss holds the scroll and the background while it lives.
    world.entities[35].kind = 5;
    world.entities[35].state = 2;
    world.entities[35].hitPoints = 200;
  }
  SetFloorsProc(world);
  PrepareStagePicturesProc(world);
  world.heroX = world.screenWidth / 2;
  world.heroY = world.floorY[0] - 1;
  world.cameraTarget = -1;
  world.cameraX = world.heroX;
  world.cameraY = world.heroY;
  MoveCameraProc(world);
  DrawBackgroundProc(world);

  LayoutPlan plan;
  // bgLeft and bgTop are screen positions; the scroll takes them back to the
  // world.
  plan.pictureLeftPx = RoundHalfEven(world.bgLeft / 15) + RoundHalfEven(world.scrollX / 15);
  plan.pictureTopPx = RoundHalfEven(world.bgTop / 15) + RoundHalfEven((world.scrollY - world.groundY) / 15);
  plan.pictureWidthPx = world.screen.picture1[0].width;
  plan.pictureHeightPx = world.screen.picture1[0].height;
  for (int i = 0; i <= 8; ++i) {
    plan.floorY[i] = world.floorY[i];
    plan.floorLeft[i] = world.floorLeft[i];
    plan.floorRight[i] = world.floorRight[i];
  }
  return plan;
}

LayoutOverlay LayoutOverlayPicture(World& world, Integer layout) {
  const LayoutPlan plan = PlanLayoutProc(world, layout);
  auto px = [](Single units) { return RoundHalfEven(units / 15); };
  // The walking line of a floor lies 480 units below its height (a sprite's
  // feet); the outline is a band 60 units deep there, as in the game's own
  // debug view of the floors.
  auto lineTop = [&](int i) { return px(plan.floorY[i] + 480); };
  const int lineDepth = 4;
  int left = plan.pictureLeftPx, top = plan.pictureTopPx;
  int right = left + plan.pictureWidthPx, bottom = top + plan.pictureHeightPx;
  for (int i = 0; i <= 8; ++i) {
    left = std::min(left, px(plan.floorLeft[i]) - 40);
    right = std::max(right, px(plan.floorRight[i]));
    top = std::min(top, lineTop(i));
    bottom = std::max(bottom, lineTop(i) + lineDepth);
  }
  const int margin = 12;
  left -= margin, top -= margin, right += margin, bottom += margin;
  RgbaImage canvas = Blank(right - left, bottom - top, kSheetColour);
  Checkerboard(canvas, 0, 0, canvas.width, canvas.height, 16);

  // The masked copy: where the mask is white the canvas stays, where it is
  // black the image replaces it.
  const Surface& mask = world.screen.picture1[0];
  const Surface& image = world.screen.picture1[1];
  const int ox = plan.pictureLeftPx - left, oy = plan.pictureTopPx - top;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const int cx = ox + x, cy = oy + y;
      if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
      const uint32_t under = canvas.At(cx, cy) & 0xFFFFFFu;
      canvas.At(cx, cy) = 0xFF000000u | ((under & mask.At(x, y)) ^ image.At(x, y));
    }

  // Floors sharing one line (layouts 4..10) are outlined once and numbered
  // as a range, "3-8".
  auto same = [&](int a, int b) {
    return plan.floorY[a] == plan.floorY[b] && plan.floorLeft[a] == plan.floorLeft[b] &&
           plan.floorRight[a] == plan.floorRight[b];
  };
  for (int i = 0; i <= 8; ++i) {
    if (i > 0 && same(i - 1, i)) continue;
    int last = i;
    while (last < 8 && same(last + 1, i)) ++last;
    const std::string label = last == i ? std::to_string(i) : std::to_string(i) + "-" + std::to_string(last);
    const int x0 = px(plan.floorLeft[i]) - left, x1 = px(plan.floorRight[i]) - left;
    const int y0 = lineTop(i) - top;
    FillRect(canvas, x0 - 1, y0 - 1, x1 + 1, y0 + lineDepth + 1, kOutlineEdge);
    FillRect(canvas, x0, y0, x1, y0 + lineDepth, kFloorOutlineColour);
    const int labelX = x0 - LabelWidth(label) - 4, labelY = y0 + lineDepth / 2 - 5;
    FillRect(canvas, labelX - 2, labelY - 2, x0 - 2, labelY + 12, kOutlineEdge);
    DrawLabel(canvas, label, labelX, labelY, kFloorOutlineColour);
  }
  return {std::move(canvas), left, top};
}
