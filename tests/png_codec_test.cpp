// The PNG decoder's pixels for every colour type and depth a file may use.
#include "base/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

namespace {

// libpng's write callback: the io pointer is the vector Encode passed to png_set_write_fn, and
// libpng calls this once per piece of the file, so each piece goes at the end.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A 2 x 1 file of the colour type and depth from the rows' bytes, with a
// palette and its transparency for palette files.
std::vector<uint8_t> Encode(int colourType, int depth, const std::vector<uint8_t>& row) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  png_set_IHDR(png, info, 2, 1, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    const png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    // Entry 1 is nearly transparent, so index 1 must decode to 0x07C86432: alpha 7, then 200, 100,
    // 50.
    const png_byte alpha[2] = {255, 7};
    png_set_PLTE(png, info, palette, 2);
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  // Writes the chunks that precede the pixels, so the palette and its transparency have to be set
  // before it.
  png_write_info(png, info);
  std::vector<uint8_t> bytes = row;
  // libpng takes no length here: the row must hold 2 pixels x channels x depth / 8 bytes, 12 for
  // 16-bit rgb.
  png_write_row(png, bytes.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngDecode, EveryColourTypeGivesAlphaRedGreenBlueWords) {
  struct Case {
    const char* name;
    int colourType, depth;
    std::vector<uint8_t> row;
    uint32_t left, right;
  };
  // Types without alpha expect 0xFF on top. The 16-bit row expects each sample's high byte: 250, 0
  // gives 0xFA, where scaling by 255 / 65535 would round to 0xF9.
  const Case cases[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 128, 0}, 0xFF010203u, 0xFFFA8000u},
      {"rgba", PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 0, 250, 128, 0, 99}, 0x00010203u, 0x63FA8000u},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {0, 77}, 0xFF000000u, 0xFF4D4D4Du},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {200, 10, 5, 255}, 0x0AC8C8C8u, 0xFF050505u},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, 0xFF0A141Eu, 0x07C86432u},
      {"16-bit rgb", PNG_COLOR_TYPE_RGB, 16, {1, 9, 2, 9, 3, 9, 250, 0, 128, 0, 0, 0}, 0xFF010203u, 0xFFFA8000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = Encode(c.colourType, c.depth, c.row);
    const auto image = DecodePng(file.data(), file.size());
    // Ends the whole test on failure, as the lines below dereference the image.
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 1);
    EXPECT_EQ(image->At(0, 0), c.left);
    EXPECT_EQ(image->At(1, 0), c.right);
  }
  // A full eight-byte signature, then only two bytes of the first chunk's four-byte length.
  const uint8_t truncated[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
  EXPECT_FALSE(DecodePng(truncated, sizeof truncated).has_value());
}

}  // namespace
