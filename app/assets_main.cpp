// zenkubo-vs-tarupon-assets OUTDIR: writes every file the game carries,
// byte for byte: OUTDIR/sounds/<NAME>.wav, OUTDIR/music/<name>.mp3,
// OUTDIR/pictures/<set>_<NN>.png and the font.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/embedded.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zenkubo-vs-tarupon-assets OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  int written = 0;
  for (const std::string_view name : EmbeddedAssetNames()) {
    std::string relative(name);
    // Pictures are kept in a "png" sub-folder of the sources; the export flattens it.
    if (relative.rfind("pictures/png/", 0) == 0) relative = "pictures/" + relative.substr(13);
    const std::filesystem::path path = out / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto bytes = FindEmbeddedAsset(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "zenkubo-vs-tarupon-assets: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d files written to %s\n", written, out.c_str());
  return 0;
}
