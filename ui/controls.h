// The window's controls, drawn by the game into the back buffer over the frame:
// frames, check boxes, a drop-down list, a horizontal scroll bar, labels and buttons.
#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "base/png_codec.h"
#include "base/world.h"

// A control's place inside its frame, in units (15 to a pixel).
struct ControlRect {
  Single left = 0;
  Single top = 0;
  Single width = 0;
  Single height = 0;
};

// True when the point, in units relative to the same frame, lies on the control.
bool ControlHit(const ControlRect& rect, Single x, Single y);

// Where one frame is drawn: its outer rectangle in window pixels, which also
// clips every control inside it.
struct ControlCanvas {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
};
ControlCanvas FrameCanvas(const ControlRect& frameInWindow);

// The colours of the controls.
namespace control_colour {
constexpr uint32_t kFace = Rgb(212, 208, 200);
constexpr uint32_t kHighlight = Rgb(255, 255, 255);
constexpr uint32_t kShadow = Rgb(128, 128, 128);
constexpr uint32_t kDarkShadow = Rgb(64, 64, 64);
constexpr uint32_t kWindow = Rgb(255, 255, 255);
constexpr uint32_t kText = Rgb(0, 0, 0);
constexpr uint32_t kSelection = Rgb(10, 36, 106);
constexpr uint32_t kSelectedText = Rgb(255, 255, 255);
constexpr uint32_t kGrayText = Rgb(128, 128, 128);
}  // namespace control_colour

// Text in the controls' own face, a line of kControlTextHeightPx pixels. A
// label's text is set tighter when it is wider than its label (maxWidth).
constexpr int kNoLimit = std::numeric_limits<int>::max();
int ControlTextWidthPx(World& world, std::string_view text, int maxWidth = kNoLimit);
constexpr int kControlTextHeightPx = 13;
void DrawControlTextProc(World& world, const ControlCanvas& canvas, std::string_view text, int leftPx, int topPx,
                         uint32_t colour);

// A framed group: background, etched border and the caption over the border.
void DrawFrameProc(World& world, const ControlCanvas& canvas, std::string_view caption, uint32_t back, uint32_t fore);

void DrawCheckBoxProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view caption,
                      Integer value, uint32_t fore);

// A drop-down list: the field shows the selected item (none for -1), marked
// while the list has the keyboard focus; the dropped list opens under it.
void DrawComboBoxProc(World& world, const ControlCanvas& canvas, const ControlRect& rect,
                      std::span<const char* const> items, Integer listIndex, Boolean focused);
ControlRect ComboListRect(const ControlRect& combo, int itemCount);
void DrawComboListProc(World& world, const ControlCanvas& canvas, const ControlRect& combo,
                       std::span<const char* const> items, Integer listIndex);
// The list item under the point (units relative to the frame), -1 for none.
int ComboListItemAt(const ControlRect& combo, int itemCount, Single x, Single y);

// A horizontal scroll bar: arrows at both ends and a square thumb.
void DrawHScrollBarProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, Integer minValue,
                        Integer maxValue, Integer value);
// The value a click at x (units relative to the frame) gives: an arrow steps
// by small, the track beside the thumb by large, the thumb itself keeps it.
Integer HScrollClickValue(const ControlRect& rect, Integer minValue, Integer maxValue, Integer small, Integer large,
                          Integer value, Single x);

// A label's text, from its left edge or right-aligned to its right edge.
void DrawLabelProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view text,
                   uint32_t colour, bool alignRight);

// A push button with its caption centred; "&" marks the underlined access key.
void DrawButtonProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, std::string_view caption,
                    Boolean enabled);
// A push button showing a picture at its own size, greyed when disabled.
void DrawPictureButtonProc(World& world, const ControlCanvas& canvas, const ControlRect& rect, const RgbaImage& icon,
                           Boolean enabled);
// A picture stretched over the whole rectangle, its transparent pixels left out.
void DrawStretchedPictureProc(World& world, const ControlCanvas& canvas, const ControlRect& rect,
                              const RgbaImage& picture);
