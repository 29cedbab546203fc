// Composing an outlined text's picture: its three passes of glyph pixels
// layered pixel by pixel into fixed runs and blended pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/screen.h"

class Platform;

// One pass of an outlined text: its colour and the box its glyphs are drawn in.
struct TextPass {
  uint32_t colour;
  int left, top, right, bottom;
};

// Composes the picture of the text's passes as drawn over the target, each
// pass over the one before: a pixel ends fixed from the last fully covering
// glyph pixel on with the later ones blended over it, or blended over the
// screen by its partial layers. Returns the pen's advance over the text.
int ComposeTextPicture(Platform& platform, const Surface& target, std::string_view text,
                       const std::array<TextPass, 3>& passes, TextPicture& picture);

// Lays a composed text's pixels into the buffer, moved along its rows by
// shift when kMoved (its pixel indices are taken modulo 2^32, so a shift left
// wraps): its blended pixels over a screen pixel changed since it was last
// laid are blended again, then its segments are copied in.
template <bool kMoved>
void LayTextPicture(Surface& target, TextPicture& picture, uint32_t shift);

// A word of a text: its piece in the screen's pieces and how far along its
// rows it lies from where the piece was composed.
struct PlacedWord {
  size_t piece;
  int shift;
};

// Where the text's words lie, from their pieces (kept from before, or
// composed now and kept for later texts), and the box of all their pixels: a
// text of several words where no word is cut off by an edge and no two words'
// pixels meet leaves every pixel to one word, which layers it as the whole
// text would, so laying each word's picture in place lays the text. False for
// any other text.
bool PlaceTextWords(Screen& screen, Platform& platform, const Surface& target, std::string_view text,
                    const std::array<TextPass, 3>& passes, std::vector<PlacedWord>& placed, std::array<int, 4>& box);

// Composes the text's words ahead, as ComposeTextFromWords would, and keeps
// them for good.
void KeepTextWords(Screen& screen, Platform& platform, const Surface& target, std::string_view text,
                   const std::array<TextPass, 3>& passes);
