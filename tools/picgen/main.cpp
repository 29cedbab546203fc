// picgen ASSETS_DIR OUT_DIR [--check | --partial]
// Writes every catalogue picture as OUT_DIR/<set>_<NN>.png and the desktop
// icons as ASSETS_DIR/icons/zenkubo-vs-tarupon-<size>.png; with --check it
// writes nothing and fails when a committed file differs from its source;
// with --partial it writes what exists and only warns about missing pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/picgen/picgen.h"

// Builds all pictures in memory first, then passes them, and the icons drawn from the same book,
// through one emit step that either writes or compares. Errors collected while building end the
// run before any picture is handled, except missing pictures with --partial. The exit code is 2
// for wrong usage, 1 for errors or differences and 0 otherwise.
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
    // Missing pictures are recognised by the end of the message text, so that wording must stay in
    // step with the code that reports them.
    const bool missing = e.ends_with(" is missing");
    if (!(partial && missing)) ++fatal;
    if (!(partial && missing) || std::getenv("PICGEN_VERBOSE")) std::fprintf(stderr, "picgen: %s\n", e.c_str());
  }
  if (fatal != 0) return 1;
  const std::filesystem::path out = argv[2];
  const std::filesystem::path iconDir = std::filesystem::path(argv[1]) / "icons";
  std::filesystem::create_directories(out);
  std::filesystem::create_directories(iconDir);
  int differences = 0;
  size_t checked = 0;
  // Writes one picture, or with --check compares it with the committed file.
  auto emit = [&](const std::filesystem::path& path, const RgbaImage& image, bool alpha) {
    ++checked;
    if (check) {
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const auto committed = DecodePng(bytes.data(), bytes.size());
      RgbaImage expected = image;
      // Pictures without transparency are compared as fully opaque: a pixel 0x00123456 is expected
      // as 0xFF123456.
      if (!alpha)
        for (uint32_t& p : expected.pixels) p |= 0xFF000000u;
      // Compares decoded pixels, not file bytes, so a file compressed differently still matches.
      if (!committed || committed->width != expected.width || committed->height != expected.height ||
          committed->pixels != expected.pixels) {
        std::fprintf(stderr, "picgen: %s differs from its source\n", path.filename().c_str());
        ++differences;
      }
      // A difference is only counted, so the run goes on and reports the others too; false is kept
      // for failed writes.
      return true;
    }
    // An empty encoding counts as a failure and falls through to the message below.
    if (const std::vector<uint8_t> bytes = EncodePng(image, alpha); !bytes.empty()) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (out) return true;
    }
    std::fprintf(stderr, "picgen: cannot write %s\n", path.c_str());
    return false;
  };
  for (const auto& [key, image] : book.All()) {
    const Img set = static_cast<Img>(key.first);
    // The first part of the key indexes kPictureSets; only sprite sets keep their alpha channel.
    const bool alpha = kPictureSets[static_cast<size_t>(key.first)].kind == PicKind::Sprite;
    if (!emit(out / PictureFileName(set, key.second), image, alpha)) return 1;
  }
  for (const IconPicture& icon : DrawIcons(book)) {
    if (!emit(iconDir / IconFileName(icon.size), icon.image, true)) return 1;
  }
  if (check && differences == 0) std::printf("picgen: %zu pictures match their sources\n", checked);
  return differences == 0 ? 0 : 1;
}
