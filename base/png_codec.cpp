// PNG through libpng, in memory in both directions.
#include "base/png_codec.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace {

// The input buffer and how far libpng has read into it; pos never passes size, since the read
// callback checks before it advances.
struct ReadCursor {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromCursor(png_structp png, png_bytep out, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  // Comparing with the bytes left, rather than adding length to pos, cannot wrap. png_error does
  // not return: it jumps to the setjmp in DecodePng.
  if (cursor->size - cursor->pos < length) {
    png_error(png, "truncated");
  }
  std::memcpy(out, cursor->data + cursor->pos, length);
  cursor->pos += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but a null flush callback would make libpng fall back to its
// stdio one, which takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

// Sizes the picture and points one row pointer at each of its rows. Kept out
// of line: the decoder's setjmp must not see these locals change.
[[gnu::noinline]] void PointRows(std::vector<uint32_t>& pixels, std::vector<png_bytep>& rows, png_uint_32 w,
                                 png_uint_32 h) {
  pixels.resize(static_cast<size_t>(w) * h);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * w);
}

}  // namespace

std::optional<RgbaImage> DecodePng(const uint8_t* bytes, size_t size) {
  // The size test comes first because the comparison reads eight bytes. The cursor still starts at
  // 0, as png_read_info reads the signature itself.
  if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::nullopt;
  }
  RgbaImage image;
  std::vector<png_bytep> rows;
  ReadCursor cursor{bytes, size, 0};
  // Every later png_error lands here, so failures share one cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &cursor, ReadFromCursor);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  // Checked before any pixel memory is taken: the largest picture, 16384 x 16384 at 4 bytes a
  // pixel, needs 1 GiB.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "size");
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Only pixels still without alpha get the opaque filler; transparency from the file is kept.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Blue, green, red, alpha in memory: on a little-endian machine that is
  // the word 0xAARRGGBB, so the rows are read straight into the picture.
  static_assert(std::endian::native == std::endian::little);
  png_set_bgr(png);
  png_read_update_info(png, info);
  // The row size reflects the transforms only after the update above. A 100 pixel row must be 400
  // bytes, or libpng would write past its row in the picture.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "layout");
  PointRows(image.pixels, rows, w, h);
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  return image;
}

std::vector<uint8_t> EncodePng(const RgbaImage& image, bool withAlpha) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return out;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * channels);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // Drops the bytes already written, so a failure, such as a zero width or height, gives an
    // empty vector.
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, WriteToVector, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.At(x, y);
      uint8_t* d = &row[static_cast<size_t>(x) * channels];
      // PNG wants red first: 0x80FF4020 becomes FF 40 20, then 80 when alpha is kept.
      d[0] = static_cast<uint8_t>(p >> 16);
      d[1] = static_cast<uint8_t>(p >> 8);
      d[2] = static_cast<uint8_t>(p);
      if (withAlpha) d[3] = static_cast<uint8_t>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}
