// Runs all picture sources and validates them against the catalogue table.
#include "tools/picgen/picgen.h"

#include <cstdio>

// Gathers finished pictures in a book keyed by set and index, then checks the book against the
// catalogue. Problems become text lines in the book's error list and do not stop the run. Put
// turns away places the catalogue lacks and keeps the first of two pictures for one place. The
// check must follow the drawing steps, because it reports each catalogue place still empty.
void PictureBook::Put(Img set, int index, RgbaImage image) {
  const auto key = std::make_pair(static_cast<int>(set), index);
  if (!PictureExists(set, index)) {
    errors_.push_back(std::string(PictureSetName(set)) + " has no index " + std::to_string(index));
    return;
  }
  if (pictures_.count(key) != 0) {
    errors_.push_back(std::string(PictureSetName(set)) + " " + std::to_string(index) + " defined twice");
    return;
  }
  pictures_.emplace(key, std::move(image));
}

// The pointer stays good while more pictures are added, since a std::map does not move its
// entries.
const RgbaImage* PictureBook::Find(Img set, int index) const {
  const auto it = pictures_.find(std::make_pair(static_cast<int>(set), index));
  return it == pictures_.end() ? nullptr : &it->second;
}

std::string PictureFileName(Img set, int index) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%02d.png", index);
  return std::string(PictureSetName(set)) + suffix;
}

void GenerateAllPictures(const std::string& assetsDir, PictureBook& book) {
  LoadSpriteSources(assetsDir, book);
  DrawStagePictures(book);
  DrawScreenPictures(book);
  for (size_t s = 0; s < kPictureSets.size(); ++s) {
    const Img set = static_cast<Img>(s);
    for (int i = 0; i < kPictureSets[s].slots; ++i) {
      // A number below the slot count may still be a gap in the catalogue, which is not an error.
      if (!PictureExists(set, i)) continue;
      const RgbaImage* image = book.Find(set, i);
      const std::string where = std::string(PictureSetName(set)) + " " + std::to_string(i);
      if (image == nullptr) {
        book.Errors().push_back(where + " is missing");
        continue;
      }
      const PicSize size = PictureSize(set, i);
      if (image->width != size.width || image->height != size.height) {
        book.Errors().push_back(where + " is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                                ", expected " + std::to_string(size.width) + "x" + std::to_string(size.height));
      }
    }
  }
}
