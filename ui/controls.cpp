// The window's controls drawn into the back buffer, in the look of the
// classic three-dimensional window controls.
#include "ui/controls.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/platform.h"

namespace cc = control_colour;

namespace {

// Paints labels, buttons, boxes, lists and scroll bars into the back buffer and works out what a
// click on them means. Rectangles come in units of 15 to a pixel; Place turns them into window
// pixels, and FillPx clips every solid shape to the canvas and the surface. Text goes through
// LayOutText, which keeps finished captions, then DrawLaidOutText blends its coverage in. The
// click functions use the same geometry helpers as the drawing, so a change to one must go through
// the shared helper to keep both in step.
int ToPx(double units) { return RoundHalfEven(units / 15.0); }

// A control's rectangle in window pixels.
struct PxRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Sizes are rounded on their own, not taken from a rounded right edge, so equal controls stay
// equally large wherever they stand. In a canvas at 136, a left of 120 and width of 2055 give x
// 144 and w 137.
PxRect Place(const ControlCanvas& canvas, const ControlRect& rect) {
  return {canvas.left + ToPx(rect.left), canvas.top + ToPx(rect.top), ToPx(rect.width), ToPx(rect.height)};
}

void FillPx(World& world, const ControlCanvas& canvas, int x, int y, int w, int h, uint32_t colour) {
  Surface& s = world.screen.back;
  const int x0 = std::max({x, canvas.left, 0}), x1 = std::min({x + w, canvas.right, s.width});
  const int y0 = std::max({y, canvas.top, 0}), y1 = std::min({y + h, canvas.bottom, s.height});
  // An empty span must stop here, before At is asked for a column outside the clip. Empty rows
  // need no test because the loop doesn't run.
  if (x1 <= x0) return;
  for (int yy = y0; yy < y1; ++yy) std::fill_n(&s.At(x0, yy), x1 - x0, colour);
}

void DotPx(World& world, const ControlCanvas& canvas, int x, int y, uint32_t colour) {
  FillPx(world, canvas, x, y, 1, 1, colour);
}

// A one-pixel rectangle outline: top and left in one colour, bottom and right in another.
void EdgePx(World& world, const ControlCanvas& canvas, int x, int y, int w, int h, uint32_t topLeft,
            uint32_t bottomRight) {
  // Top and left stop one pixel short, so the top-right and bottom-left corners take the
  // bottom-right colour.
  FillPx(world, canvas, x, y, w - 1, 1, topLeft);
  FillPx(world, canvas, x, y, 1, h - 1, topLeft);
  FillPx(world, canvas, x, y + h - 1, w, 1, bottomRight);
  FillPx(world, canvas, x + w - 1, y, 1, h, bottomRight);
}

// The bevel is two pixels deep, outer edge then inner, which is why contents elsewhere are inset
// by 2.
void RaisedPx(World& world, const ControlCanvas& canvas, const PxRect& r) {
  FillPx(world, canvas, r.x, r.y, r.w, r.h, cc::kFace);
  EdgePx(world, canvas, r.x, r.y, r.w, r.h, cc::kHighlight, cc::kDarkShadow);
  EdgePx(world, canvas, r.x + 1, r.y + 1, r.w - 2, r.h - 2, cc::kFace, cc::kShadow);
}

// The same two edges with the shading reversed, so the light seems to fall into the box.
void SunkenPx(World& world, const ControlCanvas& canvas, const PxRect& r, uint32_t inside) {
  FillPx(world, canvas, r.x, r.y, r.w, r.h, inside);
  EdgePx(world, canvas, r.x, r.y, r.w, r.h, cc::kShadow, cc::kHighlight);
  EdgePx(world, canvas, r.x + 1, r.y + 1, r.w - 2, r.h - 2, cc::kDarkShadow, cc::kFace);
}

// A small filled triangle pointing down (dir 0), left (-1) or right (+1).
void ArrowPx(World& world, const ControlCanvas& canvas, int cx, int cy, int dir, uint32_t colour) {
  // The four steps are 7, 5, 3 and 1 pixels long. Pointing right they run from cx - 1 to cx + 2
  // with the tip last; pointing left they run the other way.
  for (int i = 0; i < 4; ++i) {
    if (dir == 0)
      FillPx(world, canvas, cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, colour);
    else
      FillPx(world, canvas, cx + (dir > 0 ? i - 1 : 2 - i), cy - 3 + i, 1, 7 - 2 * i, colour);
  }
}

// Decodes one UTF-8 character and moves i past it. i must be inside the text on entry. A stray
// continuation byte counts as one character and a cut-off sequence ends at the text's end, so i
// moves forward each time and never passes the end.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i = std::min(s.size(), i + len);
  return cp;
}

// One line of text laid out in the control face: its coverage and where
// each character begins.
// Each character is set at the pen that the face's own advances give, so
// Latin text runs proportionally and kana and kanji keep their full width.
// A text wider than maxWidth is set tighter: a pixel comes off each gap
// between two glyphs whose ink lies two or more pixels apart, round after
// round, then likewise off each space wider than a pixel, until it fits or
// nothing is left to take.
LaidOutText SetCaption(World& world, std::string_view text, int maxWidth) {
  LaidOutText out;
  // charLeft holds one entry more than there are characters, so entry k + 1 is the right edge of
  // character k. An empty text leaves just this 0.
  out.charLeft.push_back(0);
  if (world.platform == nullptr || text.empty()) return out;
  struct Placed {
    size_t start = 0, end = 0;
    int advance = 0;
    int inkLeft = 0, inkRight = 0;  // from the glyph's origin; equal when it has no ink
  };
  std::vector<Placed> chars;
  // The margin lets ink that reaches left of the glyph's origin land in the cell and be measured,
  // giving a negative inkLeft.
  constexpr int kPad = 4;
  Surface cell;
  cell.Resize(2 * kControlTextHeightPx + 2 * kPad, kControlTextHeightPx, 0);
  for (size_t i = 0; i < text.size();) {
    Placed c;
    c.start = i;
    // Only the step of i matters here; the bytes from start to end are what gets drawn.
    NextCodePoint(text, i);
    c.end = i;
    // Without clearing, the previous character's ink would be measured as part of this one.
    std::fill(cell.pixels.begin(), cell.pixels.end(), 0u);
    const int pen = world.platform->DrawGlyphs(cell, text.substr(c.start, c.end - c.start), kPad, 0, cell.width,
                                               cell.height, Rgb(255, 255, 255), TextFace::kControl);
    // DrawGlyphs returns the pen after the character; taking off the starting margin leaves its
    // advance.
    c.advance = pen - kPad;
    int inkLeft = cell.width, inkRight = 0;
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < cell.width; ++x) {
        // The glyph is white on zero, so any one colour byte serves as its coverage.
        if ((cell.At(x, y) & 0xFF) == 0) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
      }
    }
    // A character without ink keeps both edges at 0, and the tightening below recognises a space
    // by that.
    if (inkRight > inkLeft) {
      c.inkLeft = inkLeft - kPad;
      c.inkRight = inkRight - kPad;
    }
    chars.push_back(c);
  }
  int width = 0;
  for (const Placed& c : chars) width += c.advance;
  // Gaps between glyphs are used up first; spaces shrink only if the text is still too wide, so
  // words stay apart as long as possible.
  for (const bool spaces : {false, true}) {
    // Each round takes at most one pixel per gap, which spreads the loss along the text. A round
    // that finds nothing to take ends the pass, even if the text is still too wide.
    for (bool tightened = true; tightened && width > maxWidth;) {
      tightened = false;
      // The last character has no neighbour to close up to, so its advance is left alone.
      for (size_t k = 0; k + 1 < chars.size() && width > maxWidth; ++k) {
        Placed& c = chars[k];
        const Placed& next = chars[k + 1];
        const bool blank = c.inkLeft == c.inkRight;
        if (blank != spaces) continue;
        // The clear space is advance + next.inkLeft - inkRight. With 9, 1 and 8 it is 2, so one
        // pixel may go; at 1 it stops, and the glyphs never touch through tightening. A glyph
        // before a space is passed over, as the space is shortened in its own pass.
        if (blank ? c.advance <= 1 : next.inkLeft == next.inkRight || c.advance + next.inkLeft - c.inkRight < 2)
          continue;
        c.advance -= 1;
        width -= 1;
        tightened = true;
      }
    }
  }
  // The extra columns give the last glyphs room to draw beyond the tightened width, and keep the
  // cell from being empty.
  cell.Resize(width + 2 * kControlTextHeightPx, kControlTextHeightPx, 0);
  std::fill(cell.pixels.begin(), cell.pixels.end(), 0u);
  int pen = 0;
  for (const Placed& c : chars) {
    world.platform->DrawGlyphs(cell, text.substr(c.start, c.end - c.start), pen, 0, cell.width, cell.height,
                               Rgb(255, 255, 255), TextFace::kControl);
    // The pen moves by the tightened advance, not the one DrawGlyphs returns, so the last charLeft
    // entry equals the width.
    pen += c.advance;
    out.charLeft.push_back(pen);
  }
  out.width = width;
  // Coverage is stored row by row, out.width bytes to a row; DrawLaidOutText indexes it the same
  // way.
  out.alpha.assign(static_cast<size_t>(out.width) * kControlTextHeightPx, 0);
  for (int y = 0; y < kControlTextHeightPx; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.alpha[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(cell.At(x, y) & 0xFF);
    }
  }
  return out;
}

// A caption is set once and kept while it goes on being drawn: the panels
// are drawn again on every presented frame.
LaidOutText LayOutText(World& world, std::string_view text, int maxWidth = std::numeric_limits<int>::max()) {
  constexpr size_t kCaptions = 160;
  Screen& screen = world.screen;
  // The counter serves as a clock: each lookup stamps its caption with it, so the smallest lastUse
  // marks the one idle longest.
  ++screen.captionUses;
  for (LaidOutCaption& c : screen.captions) {
    // The width limit and the platform are part of the match, since the same words come out
    // differently under another limit or another glyph source.
    if (c.text == text && c.maxWidth == maxWidth && c.face == world.platform) {
      c.lastUse = screen.captionUses;
      return c.laidOut;
    }
  }
  if (screen.captions.size() < kCaptions) screen.captions.emplace_back();
  // Once the store is full, the caption used longest ago is overwritten, which keeps it at 160
  // entries.
  LaidOutCaption& c =
      *std::min_element(screen.captions.begin(), screen.captions.end(),
                        [](const LaidOutCaption& a, const LaidOutCaption& b) { return a.lastUse < b.lastUse; });
  c.text = text;
  c.maxWidth = maxWidth;
  c.face = world.platform;
  c.lastUse = screen.captionUses;
  c.laidOut = SetCaption(world, text, maxWidth);
  // The caller gets a copy, so a later lookup that reuses this entry can't alter a text still
  // being drawn.
  return c.laidOut;
}

void DrawLaidOutText(World& world, const ControlCanvas& canvas, const LaidOutText& text, int leftPx, int topPx,
                     uint32_t colour) {
  Surface& s = world.screen.back;
  const int x0 = std::max({leftPx, canvas.left, 0}), x1 = std::min({leftPx + text.width, canvas.right, s.width});
  const int y0 = std::max({topPx, canvas.top, 0});
  const int y1 = std::min({topPx + kControlTextHeightPx, canvas.bottom, s.height});
  for (int py = y0; py < y1; ++py) {
    // Rows and columns are counted from the text's own corner, so clipping at the left or top cuts
    // the text off instead of shifting it.
    const uint8_t* alpha = &text.alpha[static_cast<size_t>(py - topPx) * text.width];
    for (int px = x0; px < x1; ++px) {
      const uint32_t a = alpha[px - leftPx];
      if (a == 0) continue;
      uint32_t& d = s.At(px, py);
      d = BlendGlyphPixel(d, colour, a);
    }
  }
}

}  // namespace

// The right and bottom edges are outside, so controls that touch never both claim a click: left
// 120 and width 2055 take 120 up to but not including 2175.
bool ControlHit(const ControlRect& rect, Single x, Single y) {
  return x >= rect.left && x < rect.left + rect.width && y >= rect.top && y < rect.top + rect.height;
}

// Right and bottom are exclusive. A frame at (2040, 1000) of 3495 by 3495 becomes left 136, top
// 67, right 369 and bottom 300.
ControlCanvas FrameCanvas(const ControlRect& frame) {
  const int left = ToPx(frame.left), top = ToPx(frame.top);
  return {left, top, left + ToPx(frame.width), top + ToPx(frame.height)};
}

// Measuring uses the same store as drawing, so a caption measured without a limit is already laid
// out when DrawControlTextProc asks for it.
int ControlTextWidthPx(World& world, std::string_view text, int maxWidth) {
  return LayOutText(world, text, maxWidth).width;
}

void DrawControlTextProc(World& world, const ControlCanvas& canvas, std::string_view text, int leftPx, int topPx,
                         uint32_t colour) {
  DrawLaidOutText(world, canvas, LayOutText(world, text, kNoLimit), leftPx, topPx, colour);
}

void DrawFrameProc(World& world, const ControlCanvas& canvas, std::string_view caption, uint32_t back, uint32_t fore) {
  const int x = canvas.left, y = canvas.top, w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
  // Everything inside the canvas is painted over, so a frame must be drawn before the controls it
  // holds.
  FillPx(world, canvas, x, y, w, h, back);
  // The etched border runs through the middle of the caption's line.
  const int line = y + kControlTextHeightPx / 2;
  // Two outlines one pixel apart, dark then light, make the groove; each is a pixel smaller than
  // the canvas so the shifted one still fits.
  EdgePx(world, canvas, x, line, w - 1, h - (line - y) - 1, cc::kShadow, cc::kShadow);
  EdgePx(world, canvas, x + 1, line + 1, w - 1, h - (line - y) - 1, cc::kHighlight, cc::kHighlight);
  if (caption.empty()) return;
  const LaidOutText text = LayOutText(world, caption, kNoLimit);
  // This wipes the border behind the caption, leaving two pixels free on either side of the text,
  // which starts at x + 8.
  FillPx(world, canvas, x + 6, y, text.width + 4, kControlTextHeightPx, back);
  DrawLaidOutText(world, canvas, text, x + 8, y, fore);
}

void DrawCheckBoxProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view caption,
                      Integer value, uint32_t fore) {
  const PxRect r = Place(canvas, rect);
  // The box and caption are cut to the control's own rectangle, so a long caption can't run into
  // its neighbour.
  ControlCanvas clip = canvas;
  clip.left = std::max(clip.left, r.x);
  clip.right = std::min(clip.right, r.x + r.w);
  clip.top = std::max(clip.top, r.y);
  clip.bottom = std::min(clip.bottom, r.y + r.h);
  const int box = 13;
  const int by = r.y + (r.h - box) / 2;
  SunkenPx(world, clip, {r.x, by, box, box}, cc::kWindow);
  if (value != 0) {
    // The tick: a short stroke down, then a long one up, three pixels thick.
    constexpr int kTickRise[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i) FillPx(world, clip, r.x + 3 + i, by + 3 + kTickRise[i], 1, 3, cc::kText);
  }
  DrawControlTextProc(world, clip, caption, r.x + box + 4, r.y + (r.h - kControlTextHeightPx) / 2, fore);
}

void DrawComboBoxProc(World& world, const ControlCanvas& canvas, const ControlRect& rect,
                      std::span<const char* const> items, Integer listIndex, Boolean focused) {
  PxRect r = Place(canvas, rect);
  r.h = std::min(r.h, kControlTextHeightPx + 8);  // a drop-down list is one line high whatever its design height
  SunkenPx(world, canvas, r, cc::kWindow);
  // The square button fits between the two-pixel bevels at top and bottom.
  const int button = r.h - 4;
  RaisedPx(world, canvas, {r.x + r.w - 2 - button, r.y + 2, button, button});
  ArrowPx(world, canvas, r.x + r.w - 2 - button / 2 - 1, r.y + r.h / 2 - 1, 0, cc::kText);
  const int fieldW = r.w - 4 - button;
  // Clipping to the field keeps a long item from running under the drop button.
  ControlCanvas field{std::max(canvas.left, r.x + 2), std::max(canvas.top, r.y + 2),
                      std::min(canvas.right, r.x + 2 + fieldW), std::min(canvas.bottom, r.y + r.h - 2)};
  uint32_t textColour = cc::kText;
  if (focused) {
    FillPx(world, field, r.x + 3, r.y + 3, fieldW - 2, r.h - 6, cc::kSelection);
    textColour = cc::kSelectedText;
  }
  // An index outside the list, such as -1 for no choice, leaves the field blank.
  if (listIndex >= 0 && listIndex < static_cast<int>(items.size())) {
    DrawControlTextProc(world, field, items[listIndex], r.x + 5, r.y + (r.h - kControlTextHeightPx) / 2, textColour);
  }
}

// The list opens directly under the one-line field, whose height is capped just as in
// DrawComboBoxProc. The last 30 units are two pixels for the border, so five items take five rows
// plus 2 pixels.
ControlRect ComboListRect(const ControlRect& combo, int itemCount) {
  const Single rowUnits = 15.0f * (kControlTextHeightPx + 2);
  const Single fieldUnits = 15.0f * std::min(ToPx(combo.height), kControlTextHeightPx + 8);
  return {combo.left, combo.top + fieldUnits, combo.width, rowUnits * static_cast<Single>(itemCount) + 30};
}

void DrawComboListProc(World& world, const ControlCanvas& canvas, const ControlRect& combo,
                       std::span<const char* const> items, Integer listIndex) {
  const PxRect r = Place(canvas, ComboListRect(combo, static_cast<int>(items.size())));
  FillPx(world, canvas, r.x, r.y, r.w, r.h, cc::kWindow);
  EdgePx(world, canvas, r.x, r.y, r.w, r.h, cc::kText, cc::kText);
  const int row = kControlTextHeightPx + 2;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    // The added pixel steps over the top border; ComboListItemAt takes the same pixel off again.
    const int y = r.y + 1 + i * row;
    uint32_t colour = cc::kText;
    if (i == listIndex) {
      FillPx(world, canvas, r.x + 1, y, r.w - 2, row, cc::kSelection);
      colour = cc::kSelectedText;
    }
    DrawControlTextProc(world, canvas, items[i], r.x + 3, y + 1, colour);
  }
}

int ComboListItemAt(const ControlRect& combo, int itemCount, Single x, Single y) {
  const ControlRect list = ComboListRect(combo, itemCount);
  if (!ControlHit(list, x, y)) return -1;
  const int row = (ToPx(y - list.top) - 1) / (kControlTextHeightPx + 2);
  // The border pixels belong to the nearest row: the top one divides to 0, and the bottom one
  // gives itemCount, which is brought back to the last item.
  return std::clamp(row, 0, itemCount - 1);
}

namespace {

// The scroll bar's parts in pixels relative to its left edge.
struct ScrollGeometry {
  int arrow = 0;      // width of each arrow button
  int thumbLeft = 0;  // thumb's left edge
  int thumbWidth = 0;
  int width = 0;
};

ScrollGeometry ScrollParts(const ControlRect& rect, Integer minValue, Integer maxValue, Integer value) {
  ScrollGeometry g;
  g.width = ToPx(rect.width);
  // Holding the arrows to a third of the width leaves room for a thumb of the same size even on a
  // very short bar.
  g.arrow = std::min(ToPx(rect.height), g.width / 3);
  g.thumbWidth = g.arrow;
  const int travel = std::max(0, g.width - 2 * g.arrow - g.thumbWidth);
  // When both limits are equal the span would be 0; 1 avoids the division by zero and leaves the
  // thumb at the left end.
  const int span = std::max(1, maxValue - minValue);
  // With a width of 151 and arrows of 17, travel is 100; value 3 in a range of 0 to 10 puts the
  // thumb at 17 + 30 = 47. minValue must not exceed maxValue.
  g.thumbLeft = g.arrow + RoundHalfEven(static_cast<double>(std::clamp<int>(value, minValue, maxValue) - minValue) *
                                        travel / span);
  return g;
}

}  // namespace

void DrawHScrollBarProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, Integer minValue,
                        Integer maxValue, Integer value) {
  const PxRect r = Place(canvas, rect);
  const ScrollGeometry g = ScrollParts(rect, minValue, maxValue, value);
  // The track is a fine checker of face and highlight.
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x + g.arrow; x < r.x + r.w - g.arrow; ++x) {
      // Parity of the window position gives the checker, so neighbouring dots differ both along
      // and down the track.
      DotPx(world, canvas, x, y, ((x + y) & 1) != 0 ? cc::kHighlight : cc::kFace);
    }
  }
  RaisedPx(world, canvas, {r.x, r.y, g.arrow, r.h});
  ArrowPx(world, canvas, r.x + g.arrow / 2 - 1, r.y + r.h / 2, -1, cc::kText);
  RaisedPx(world, canvas, {r.x + r.w - g.arrow, r.y, g.arrow, r.h});
  ArrowPx(world, canvas, r.x + r.w - g.arrow / 2, r.y + r.h / 2, 1, cc::kText);
  // The thumb is drawn last because it lies over the track.
  RaisedPx(world, canvas, {r.x + g.thumbLeft, r.y, g.thumbWidth, r.h});
}

Integer HScrollClickValue(const ControlRect& rect, Integer minValue, Integer maxValue, Integer small, Integer large,
                          Integer value, Single x) {
  // The thumb is placed from the current value, so the click is judged against the bar as drawn
  // for that value.
  const ScrollGeometry g = ScrollParts(rect, minValue, maxValue, value);
  const int px = ToPx(x - rect.left);
  // The arrows are tested before the track. A press on the thumb itself matches no case and
  // returns the value, limited to the range.
  int next = value;
  if (px < g.arrow)
    next = value - small;
  else if (px >= g.width - g.arrow)
    next = value + small;
  else if (px < g.thumbLeft)
    next = value - large;
  else if (px >= g.thumbLeft + g.thumbWidth)
    next = value + large;
  // The sum is held to the range as an int before it is narrowed: 95 plus a large step of 10 with
  // a maximum of 100 gives 100.
  return static_cast<Integer>(std::clamp<int>(next, minValue, maxValue));
}

void DrawLabelProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view text,
                   uint32_t colour, bool alignRight) {
  const PxRect r = Place(canvas, rect);
  // A label sized to its text grows toward its neighbour: a left-aligned one
  // is set tighter to stay within its width, a right-aligned one keeps its
  // natural width and grows to the left.
  const LaidOutText laidOut = LayOutText(world, text, alignRight ? kNoLimit : r.w);
  // The right edge stays fixed, so a longer right-aligned text starts further left, possibly
  // outside its own rectangle.
  const int left = alignRight ? r.x + r.w - laidOut.width : r.x;
  DrawLaidOutText(world, canvas, laidOut, left, r.y + (r.h - kControlTextHeightPx) / 2, colour);
}

void DrawButtonProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view caption,
                    Boolean enabled) {
  const PxRect r = Place(canvas, rect);
  RaisedPx(world, canvas, r);
  // "&" marks the access key; "&&" stands for the sign itself.
  std::string shown;
  // This counts characters, not bytes, because it indexes charLeft; -1 means there is no access
  // key.
  int keyChar = -1;
  int chars = 0;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      // The mark itself is skipped: "Weapon &Upgrade" shows "Weapon Upgrade" with keyChar 7. An
      // "&" at the very end has nothing to mark and is shown as it is.
      ++i;
      if (caption[i] != '&') keyChar = chars;
    }
    shown += caption[i];
    // Count characters, not the bytes after a lead byte.
    if ((static_cast<unsigned char>(caption[i]) & 0xC0) != 0x80) ++chars;
  }
  const LaidOutText text = LayOutText(world, shown, kNoLimit);
  const int x = r.x + (r.w - text.width) / 2, y = r.y + (r.h - kControlTextHeightPx) / 2;
  // Clipping inside the bevel keeps a caption wider than the button from painting over its edges.
  const ControlCanvas inside{std::max(canvas.left, r.x + 2), std::max(canvas.top, r.y + 2),
                             std::min(canvas.right, r.x + r.w - 2), std::min(canvas.bottom, r.y + r.h - 2)};
  auto drawCaption = [&](int dx, uint32_t colour) {
    DrawLaidOutText(world, inside, text, x + dx, y + dx, colour);
    // Beyond having no key, this covers a layout with no characters in it, where charLeft holds
    // only its first entry.
    if (keyChar < 0 || keyChar + 1 >= static_cast<int>(text.charLeft.size())) return;
    const int from = text.charLeft[keyChar], to = text.charLeft[keyChar + 1];
    // The underline sits on the text's bottom row, one pixel short of the character's advance but
    // at least one pixel wide.
    FillPx(world, inside, x + dx + from, y + dx + kControlTextHeightPx - 1, std::max(1, to - from - 1), 1, colour);
  };
  if (enabled) {
    drawCaption(0, cc::kText);
  } else {
    drawCaption(1, cc::kHighlight);  // the engraved look of a disabled caption
    // The grey goes on second, so the highlight shows only where it sticks out below and to the
    // right.
    drawCaption(0, cc::kGrayText);
  }
}

void DrawPictureButtonProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, const RgbaImage& icon,
                           Boolean enabled) {
  const PxRect r = Place(canvas, rect);
  RaisedPx(world, canvas, r);
  const int x0 = r.x + (r.w - icon.width) / 2, y0 = r.y + (r.h - icon.height) / 2;
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const uint32_t p = icon.At(x, y);
      // The top byte is the opacity: pixels under half are skipped and the rest are painted solid,
      // without blending.
      if (p < 0x80000000u) continue;
      uint32_t colour = p & 0xFFFFFFu;
      if (!enabled) {
        // Greyed: the picture's brightness pulled toward the face colour.
        const int grey = (((colour >> 16) & 0xFF) * 30 + ((colour >> 8) & 0xFF) * 59 + (colour & 0xFF) * 11) / 100;
        // Halving and lifting maps black to 128 and white to 255, so a greyed picture has no dark
        // tones.
        const int v = 128 + grey / 2;
        colour = Rgb(v, v, v);
      }
      DotPx(world, canvas, x0 + x, y0 + y, colour);
    }
  }
}

void DrawStretchedPictureProc(World& world, const ControlCanvas& canvas, const ControlRect& rect,
                              const RgbaImage& picture) {
  const PxRect r = Place(canvas, rect);
  // Empty sizes leave here, before they can serve as divisors or picture bounds.
  if (picture.width <= 0 || picture.height <= 0 || r.w <= 0 || r.h <= 0) return;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      // Each target pixel takes the nearest source pixel at or before it. As x stays below r.w,
      // the result stays below the picture's width: at 64 pixels from a picture 32 wide, x 63
      // reads column 31.
      const uint32_t p = picture.At(x * picture.width / r.w, y * picture.height / r.h);
      if (p >= 0x80000000u) DotPx(world, canvas, r.x + x, r.y + y, p & 0xFFFFFFu);
    }
  }
}
