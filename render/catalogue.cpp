// Decodes the embedded picture files once, on first use.
#include "render/catalogue.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "assets/embedded.h"

namespace {

using SetPictures = std::vector<RgbaImage>;

// Decodes the embedded PNG files into one image list per set, indexed by picture number. The first
// lookup through Pic decodes all sets, and later ones share that store for the rest of the run. A
// picture that is absent or fails to decode leaves its slot as a default image, which
// CatalogueComplete finds by comparing sizes.
const std::array<SetPictures, kPictureSets.size()>& AllPictures() {
  static const auto pictures = [] {
    auto sets = std::make_unique<std::array<SetPictures, kPictureSets.size()>>();
    for (size_t s = 0; s < kPictureSets.size(); ++s) {
      (*sets)[s].resize(static_cast<size_t>(kPictureSets[s].slots));
      for (int i = 0; i < kPictureSets[s].slots; ++i) {
        const Img set = static_cast<Img>(s);
        if (!PictureExists(set, i)) continue;
        char name[64];
        // The set name is printed by its length, so it needs no closing zero; index 3 gives the
        // ending _03.png.
        std::snprintf(name, sizeof name, "pictures/png/%.*s_%02d.png",
                      static_cast<int>(kPictureSets[s].name.size()), kPictureSets[s].name.data(), i);
        const auto bytes = FindEmbeddedAsset(name);
        if (auto image = DecodePng(bytes.data(), bytes.size())) (*sets)[s][static_cast<size_t>(i)] = std::move(*image);
      }
    }
    return sets;
  }();
  return *pictures;
}

}  // namespace

const RgbaImage& Pic(Img set, int index) {
  static const RgbaImage empty;
  const auto& sets = AllPictures()[static_cast<size_t>(set)];
  // A bad index yields the shared empty picture, but set must be a valid Img.
  if (index < 0 || index >= static_cast<int>(sets.size())) return empty;
  return sets[static_cast<size_t>(index)];
}

bool CatalogueComplete() {
  for (size_t s = 0; s < kPictureSets.size(); ++s) {
    for (int i = 0; i < kPictureSets[s].slots; ++i) {
      const Img set = static_cast<Img>(s);
      if (!PictureExists(set, i)) continue;
      const RgbaImage& p = Pic(set, i);
      const PicSize size = PictureSize(set, i);
      if (p.width != size.width || p.height != size.height) return false;
    }
  }
  return true;
}
