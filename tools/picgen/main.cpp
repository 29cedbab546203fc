// picgen ASSETS_DIR OUT_DIR [--check | --partial]
// Writes every catalogue picture as OUT_DIR/<set>_<NN>.png; with --check it
// writes nothing and fails when a committed file differs from its source;
// with --partial it writes what exists and only warns about missing pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/picgen/picgen.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: picgen ASSETS_DIR OUT_DIR [--check | --partial]\n");
    return 2;
  }
  const bool check = argc > 3 && std::strcmp(argv[3], "--check") == 0;
  const bool partial = argc > 3 && std::strcmp(argv[3], "--partial") == 0;
  PictureBook book;
  GenerateAllPictures(argv[1], book);
  int fatal = 0;
  for (const std::string& e : book.Errors()) {
    const bool missing = e.ends_with(" is missing");
    if (!(partial && missing)) ++fatal;
    if (!(partial && missing) || std::getenv("PICGEN_VERBOSE")) std::fprintf(stderr, "picgen: %s\n", e.c_str());
  }
  if (fatal != 0) return 1;
  const std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  int differences = 0;
  for (const auto& [key, image] : book.All()) {
    const Img set = static_cast<Img>(key.first);
    const bool alpha = kPictureSets[static_cast<size_t>(key.first)].kind == PicKind::Sprite;
    const std::filesystem::path path = out / PictureFileName(set, key.second);
    if (check) {
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto committed = DecodePng(bytes.data(), bytes.size());
      RgbaImage expected = image;
      if (!alpha)
        for (uint32_t& p : expected.pixels) p |= 0xFF000000u;
      if (!committed || committed->width != expected.width || committed->height != expected.height ||
          committed->pixels != expected.pixels) {
        std::fprintf(stderr, "picgen: %s differs from its source\n", path.filename().c_str());
        ++differences;
      }
    } else if (!WritePngFile(path.string(), image, alpha)) {
      std::fprintf(stderr, "picgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (check && differences == 0) std::printf("picgen: %zu pictures match their sources\n", book.All().size());
  return differences == 0 ? 0 : 1;
}
