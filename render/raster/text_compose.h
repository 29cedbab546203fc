// Composing an outlined text's picture: its three passes of glyph pixels
// layered pixel by pixel into fixed runs and blended pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
// screen by its partial layers.
void ComposeTextPicture(Platform& platform, const Surface& target, std::string_view text,
                        const std::array<TextPass, 3>& passes, TextPicture& picture);
