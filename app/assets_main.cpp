// zenkubo-vs-tarupon-assets OUTDIR: writes every file the game carries,
// byte for byte (OUTDIR/sounds/<NAME>.wav, OUTDIR/music/<name>.mp3,
// OUTDIR/pictures/<set>_<NN>.png and the font), and pictures to look at:
// OUTDIR/sheets/<set>.png and OUTDIR/stages/layout<N>.png.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/asset_export.h"
#include "assets/embedded.h"
#include "base/version.h"
#include "core/startup.h"
#include "platform/headless_platform.h"
#include "ui/attach_controls.h"

namespace {

constexpr const char* kUsage =
    "usage: zenkubo-vs-tarupon-assets OUTDIR\n"
    "Writes the game's pictures, sounds, music and font into OUTDIR, with\n"
    "OUTDIR/sheets/<set>.png, a contact sheet of every picture set, and\n"
    "OUTDIR/stages/layout<N>.png, every stage layout with its floors drawn "
    "over it.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// A failure to write ends the run with status 2 and one line naming the file.
int CannotWrite(const std::filesystem::path& path) {
  std::fprintf(stderr, "zenkubo-vs-tarupon-assets: cannot write %s\n", path.c_str());
  return 2;
}

bool WriteBytes(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(file);
}

bool WritePicture(const std::filesystem::path& path, const RgbaImage& image) {
  const std::vector<uint8_t> bytes = EncodePng(image, false);
  return WriteBytes(path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zenkubo-vs-tarupon-assets %s\n", kVersionText);
      return 0;
    }
    // Anything that looks like an option is one, never a folder name.
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "zenkubo-vs-tarupon-assets: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
    folders.emplace_back(argv[i]);
  }
  if (folders.size() != 1) {
    std::fprintf(stderr, "zenkubo-vs-tarupon-assets: %s\n%s",
                 folders.empty() ? "no output folder given" : "more than one output folder given", kUsage);
    return 2;
  }
  const std::filesystem::path out = folders[0];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "zenkubo-vs-tarupon-assets: cannot create the folder %s\n", out.c_str());
    return 2;
  }

  int written = 0;
  for (const std::string_view name : EmbeddedAssetNames()) {
    std::string relative(name);
    // Pictures are kept in a "png" sub-folder of the sources; the export
    // flattens it.
    if (relative.rfind("pictures/png/", 0) == 0) relative = "pictures/" + relative.substr(13);
    const auto bytes = FindEmbeddedAsset(name);
    if (!WriteBytes(out / relative, bytes.data(), bytes.size())) return CannotWrite(out / relative);
    ++written;
  }

  for (size_t s = 0; s < kPictureSets.size(); ++s) {
    const std::filesystem::path path = out / "sheets" / (std::string(kPictureSets[s].name) + ".png");
    if (!WritePicture(path, ContactSheetPicture(static_cast<Img>(s)))) return CannotWrite(path);
    ++written;
  }

  // The layouts are planned by the game itself, on a world set up as at
  // start-up; it reads no settings and writes nothing of its own.
  HeadlessPlatform platform(1000000, "/dev/null", std::filesystem::temp_directory_path().string());
  const auto world = std::make_unique<World>();
  StartUpWithControlsProc(*world, platform);
  for (Integer layout = 1; layout <= 11; ++layout) {
    const std::filesystem::path path = out / "stages" / ("layout" + std::to_string(layout) + ".png");
    if (!WritePicture(path, LayoutOverlayPicture(*world, layout).image)) return CannotWrite(path);
    ++written;
  }
  std::printf("%d files written to %s\n", written, out.c_str());
  return 0;
}
