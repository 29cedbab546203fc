// The asset tool: its command line, the files it writes, the contact sheets
// and the stage overlays checked against what the game itself draws.
#include "app/asset_export.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/numeric.h"
#include "base/version.h"
#include "render/raster/catalogue.h"
#include "tests/test_world.h"

namespace fs = std::filesystem;

namespace {

class AssetToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zk-assets-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the tool inside the scratch folder; returns its exit status.
  int Run(const std::string& arguments) {
    const std::string command =
        "cd '" + dir_.string() + "' && '" + std::string(ZK_ASSETS_TOOL) + "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    out_ = Read(dir_ / "out.txt");
    err_ = Read(dir_ / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  std::string out_, err_;
};

TEST_F(AssetToolTest, CommandLine) {
  std::ofstream(dir_ / "plain-file") << "x";
  struct Case {
    const char* arguments;
    int status;
    const char* stdoutHas;  // "" when nothing is asked of it
    const char* stderrHas;
  };
  const std::string version = std::string("zenkubo-vs-tarupon-assets ") + kVersionText;
  const Case cases[] = {
      {"--help", 0, "usage: zenkubo-vs-tarupon-assets OUTDIR", ""},
      {"--version", 0, version.c_str(), ""},
      {"out --help", 0, "usage:", ""},
      {"", 2, "", "no output folder given"},
      {"one two", 2, "", "more than one output folder"},
      {"--out", 2, "", "unknown option --out"},
      {"-x", 2, "", "unknown option -x"},
      {"-- out", 2, "", "unknown option --"},
      {"plain-file/sub", 2, "", "cannot create the folder plain-file/sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(Run(c.arguments), c.status) << err_;
    EXPECT_NE(out_.find(c.stdoutHas), std::string::npos) << out_;
    EXPECT_NE(err_.find(c.stderrHas), std::string::npos) << err_;
  }
  // An argument that looks like an option never becomes the output folder.
  EXPECT_FALSE(fs::exists(dir_ / "-x"));
  EXPECT_FALSE(fs::exists(dir_ / "--out"));
  EXPECT_FALSE(fs::exists(dir_ / "one"));
}

TEST_F(AssetToolTest, WritesTheGameFilesASheetPerSetAndAnOverlayPerLayout) {
  ASSERT_EQ(Run("export"), 0) << err_;
  const fs::path out = dir_ / "export";
  EXPECT_TRUE(fs::exists(out / "pictures" / "img_enemy_39.png"));
  EXPECT_TRUE(fs::exists(out / "sounds" / "NIN_JUMP.wav"));
  for (const PictureSetInfo& set : kPictureSets) {
    const std::string bytes = Read(out / "sheets" / (std::string(set.name) + ".png"));
    EXPECT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << set.name;
  }
  for (int layout = 1; layout <= 11; ++layout) {
    const std::string bytes = Read(out / "stages" / ("layout" + std::to_string(layout) + ".png"));
    EXPECT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << layout;
  }
}

// Whether the picture, enlarged `scale` times, appears somewhere in the sheet
// (its transparent pixels may show anything).
bool SheetShows(const RgbaImage& sheet, const RgbaImage& picture, int scale) {
  const int w = picture.width * scale, h = picture.height * scale;
  // Only places where the first opaque pixel matches are compared in full.
  size_t first = 0;
  while (first < picture.pixels.size() && (picture.pixels[first] >> 24) == 0) ++first;
  if (first == picture.pixels.size()) return true;
  const int fx = static_cast<int>(first) % picture.width * scale, fy = static_cast<int>(first) / picture.width * scale;
  for (int y0 = 0; y0 + h <= sheet.height; ++y0)
    for (int x0 = 0; x0 + w <= sheet.width; ++x0) {
      if (sheet.At(x0 + fx, y0 + fy) != (picture.pixels[first] | 0xFF000000u)) continue;
      bool match = true;
      for (int y = 0; y < h && match; ++y)
        for (int x = 0; x < w && match; ++x) {
          const uint32_t p = picture.At(x / scale, y / scale);
          match = (p >> 24) == 0 || sheet.At(x0 + x, y0 + y) == (p | 0xFF000000u);
        }
      if (match) return true;
    }
  return false;
}

TEST(ContactSheet, ShowsEveryPictureOfASetEnlargedWholeIncludingTheOddSizes) {
  // img_tome has a gap at index 6; img_pixa mixes four picture sizes.
  for (const Img set : {Img::img_tome, Img::img_pixa, Img::img_logo}) {
    const RgbaImage sheet = ContactSheetPicture(set);
    const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
    const int scale = std::clamp(256 / std::max<int>(info.width, info.height), 2, 8);
    for (int i = 0; i < info.slots; ++i) {
      if (!PictureExists(set, i)) continue;
      EXPECT_TRUE(SheetShows(sheet, Pic(set, i), scale)) << info.name << " " << i;
    }
  }
}

// The overlay holds the stage picture where the game draws it: every pixel
// of the play frame's background that the picture covers is found in the
// overlay at the same world place.
TEST(StageOverlay, PlacesThePictureWhereTheGameDrawsIt) {
  TestWorld world;
  for (Integer layout = 1; layout <= 11; ++layout) {
    SCOPED_TRACE(layout);
    const LayoutOverlay overlay = LayoutOverlayPicture(*world, layout);
    const Surface& back = world->screen.back;
    const Surface& mask = world->screen.picture1[0];
    const int scrollXPx = RoundHalfEven(world->scrollX / 15);
    const int scrollYPx = RoundHalfEven((world->scrollY - world->groundY) / 15);
    const int bgLeftPx = RoundHalfEven(world->bgLeft / 15);
    const int bgTopPx = RoundHalfEven(world->bgTop / 15);
    int compared = 0, differing = 0;
    for (int sy = 0; sy < back.height; ++sy)
      for (int sx = 0; sx < back.width; ++sx) {
        const int mx = sx - bgLeftPx, my = sy - bgTopPx;
        if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height || mask.At(mx, my) != 0) continue;
        const int ox = sx + scrollXPx - overlay.leftPx, oy = sy + scrollYPx - overlay.topPx;
        ASSERT_TRUE(ox >= 0 && oy >= 0 && ox < overlay.image.width && oy < overlay.image.height);
        const uint32_t painted = overlay.image.At(ox, oy);
        ++compared;
        // The floor outlines are drawn over the picture.
        if (painted != (back.At(sx, sy) | 0xFF000000u) && painted != kFloorOutlineColour && painted != 0xFF000000u)
          ++differing;
      }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differing, 0);
  }
}

// Rows of the overlay that are mostly floor outline.
int OutlineRows(const RgbaImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height; ++y) {
    int run = 0;
    for (int x = 0; x < image.width; ++x) run += image.At(x, y) == kFloorOutlineColour;
    rows += run > 100;
  }
  return rows;
}

TEST(StageOverlay, OutlinesEachDistinctFloorOnce) {
  TestWorld world;
  // Each outline is 4 pixels deep; layouts 4..7 share one line for floors
  // 3..8 and layouts 8..10 one for floors 1..8.
  const struct {
    Integer layout;
    int lines;
  } cases[] = {{1, 9}, {3, 9}, {5, 4}, {9, 2}, {11, 9}};
  for (const auto& c : cases) {
    EXPECT_EQ(OutlineRows(LayoutOverlayPicture(*world, c.layout).image), 4 * c.lines) << c.layout;
  }
}

}  // namespace
