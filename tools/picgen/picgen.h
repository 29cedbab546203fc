// The picture generator: sprite text sources and procedural drawings become
// the PNG files of the picture catalogue.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/png_codec.h"
#include "render/raster/catalogue_table.h"

// Every generated picture, keyed by set and index.
class PictureBook {
 public:
  // Stores a picture; a second picture for the same place is an error.
  void Put(Img set, int index, RgbaImage image);
  const RgbaImage* Find(Img set, int index) const;
  const std::map<std::pair<int, int>, RgbaImage>& All() const { return pictures_; }
  std::vector<std::string>& Errors() { return errors_; }

 private:
  std::map<std::pair<int, int>, RgbaImage> pictures_;
  std::vector<std::string> errors_;
};

// Reads assets/pictures/palette.txt and every assets/pictures/sprites/*.pic.
void LoadSpriteSources(const std::string& assetsDir, PictureBook& book);

// Procedural pictures, one function per source file.
void DrawStagePictures(PictureBook& book);   // stages.cpp: the four stage sets
void DrawScreenPictures(PictureBook& book);  // screens.cpp: title, card, ending, scenery, radar

// Runs every source and checks sizes and completeness against the catalogue.
void GenerateAllPictures(const std::string& assetsDir, PictureBook& book);

// "img_enemy_07.png"
std::string PictureFileName(Img set, int index);

// The desktop icons (icons.cpp), written to assets/icons/ as
// "zenkubo-vs-tarupon-48.png" and so on.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
struct IconPicture {
  int size = 0;
  RgbaImage image;
};
std::vector<IconPicture> DrawIcons(const PictureBook& book);
std::string IconFileName(int size);
