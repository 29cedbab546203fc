// Decodes the embedded picture files once, on first use.
#include "render/raster/catalogue.h"

#include <array>
#include <cstdio>
#include <vector>

#include "assets/embedded.h"

namespace {

// Every slot of every set, each decoded the first time it is asked for, so
// that start-up decodes only what the title shows. The slots never move: a
// picture handed out stays valid.
struct CatalogueSlot {
  bool decoded = false;
  RgbaImage image;
};

// The sets are built on the first call, each vector sized once to its set's slot count. Nothing
// may resize them afterwards, since Pic() hands out references into the slots.
std::array<std::vector<CatalogueSlot>, kPictureSets.size()>& AllSlots() {
  static auto sets = [] {
    std::array<std::vector<CatalogueSlot>, kPictureSets.size()> made;
    for (size_t s = 0; s < kPictureSets.size(); ++s) made[s].resize(static_cast<size_t>(kPictureSets[s].slots));
    return made;
  }();
  return sets;
}

}  // namespace

// An index out of range gives the shared empty picture, but the set itself is not checked, so it
// must be a real enumerator.
const RgbaImage& Pic(Img set, int index) {
  static const RgbaImage empty;
  auto& slots = AllSlots()[static_cast<size_t>(set)];
  if (index < 0 || index >= static_cast<int>(slots.size())) return empty;
  CatalogueSlot& slot = slots[static_cast<size_t>(index)];
  if (!slot.decoded) {
    // Marked before the result is known, so a missing or unreadable picture is tried once and then
    // stays empty instead of being looked up on every call.
    slot.decoded = true;
    slot.image = DecodeCataloguePicture(set, index);
  }
  return slot.image;
}

RgbaImage DecodeCataloguePicture(Img set, int index) {
  // The set is tested first because PictureExists() indexes the table with it unchecked.
  if (static_cast<size_t>(set) >= kPictureSets.size() || !PictureExists(set, index)) return {};
  const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
  char name[64];
  // The name is a string_view, so its length is passed along; img_enemy with index 7 gives
  // pictures/png/img_enemy_07.png.
  std::snprintf(name, sizeof name, "pictures/png/%.*s_%02d.png", static_cast<int>(info.name.size()), info.name.data(),
                index);
  const auto bytes = FindEmbeddedAsset(name);
  if (auto image = DecodePng(bytes.data(), bytes.size())) return std::move(*image);
  return {};
}

void AdoptPicture(Img set, int index, RgbaImage&& image) {
  auto& slots = AllSlots()[static_cast<size_t>(set)];
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  CatalogueSlot& slot = slots[static_cast<size_t>(index)];
  // A slot left empty by a failed decode counts as decoded too, and refuses the new picture.
  if (slot.decoded) return;
  slot.decoded = true;
  slot.image = std::move(image);
}

void ReleasePicture(Img set, int index) {
  auto& slots = AllSlots()[static_cast<size_t>(set)];
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  CatalogueSlot& slot = slots[static_cast<size_t>(index)];
  // Clearing the flag also lets AdoptPicture() fill the slot again.
  slot.decoded = false;
  slot.image = RgbaImage{};
}

bool CatalogueComplete() {
  for (size_t s = 0; s < kPictureSets.size(); ++s) {
    for (int i = 0; i < kPictureSets[s].slots; ++i) {
      const Img set = static_cast<Img>(s);
      if (!PictureExists(set, i)) continue;
      // Going through Pic() decodes every picture and leaves it held in its slot.
      const RgbaImage& p = Pic(set, i);
      const PicSize size = PictureSize(set, i);
      if (p.width != size.width || p.height != size.height) return false;
    }
  }
  return true;
}
