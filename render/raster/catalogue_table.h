// The fixed list of picture sets: name, number of pictures, pixel size and
// kind. Shared by the game's catalogue loader and the picture generator.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class PicKind : uint8_t { Sprite, Large };

struct PictureSetInfo {
  std::string_view name;
  int16_t slots;  // highest index + 1 (img_tome has 8 slots, index 6 unused)
  int16_t width;
  int16_t height;
  PicKind kind;
};

// In catalogue order; the enum below indexes this table.
inline constexpr std::array<PictureSetInfo, 38> kPictureSets{{
    {"img_zenkubo", 16, 16, 16, PicKind::Sprite},
    {"img_tome", 8, 16, 16, PicKind::Sprite},
    {"img_enemy", 40, 16, 16, PicKind::Sprite},
    {"img_bigd", 2, 48, 48, PicKind::Sprite},
    {"img_bigg", 2, 48, 48, PicKind::Sprite},
    {"img_bigm", 3, 48, 48, PicKind::Sprite},
    {"img_kel", 9, 48, 48, PicKind::Sprite},
    {"img_gng", 19, 32, 32, PicKind::Sprite},
    {"img_nmz", 3, 48, 48, PicKind::Sprite},
    {"img_syr", 23, 16, 16, PicKind::Sprite},
    {"img_tama", 4, 16, 16, PicKind::Sprite},
    {"img_maki", 4, 16, 16, PicKind::Sprite},
    {"img_logo", 3, 16, 16, PicKind::Sprite},
    {"img_arrow", 1, 16, 16, PicKind::Sprite},
    {"img_block", 1, 16, 16, PicKind::Sprite},
    {"img_dragon", 10, 16, 16, PicKind::Sprite},
    {"img_gamap", 14, 16, 16, PicKind::Sprite},
    {"img_gama", 2, 32, 32, PicKind::Sprite},
    {"img_dinga", 14, 32, 32, PicKind::Sprite},
    {"img_wr", 22, 32, 32, PicKind::Sprite},
    {"img_pixa", 20, 16, 32, PicKind::Sprite},
    {"img_sakura", 4, 16, 16, PicKind::Sprite},
    {"img_velmor", 3, 56, 48, PicKind::Large},
    {"img_moon", 1, 32, 32, PicKind::Sprite},
    {"img_zenkubo_stage", 5, 256, 560, PicKind::Large},
    {"img_tarupon_stage", 5, 492, 240, PicKind::Large},
    {"img_kelmodo_stage", 4, 560, 560, PicKind::Large},
    {"img_mirokan_stage", 2, 511, 240, PicKind::Large},
    {"img_exbg", 6, 256, 107, PicKind::Large},
    {"img_subtitle", 2, 256, 240, PicKind::Large},
    {"img_title", 2, 256, 240, PicKind::Large},
    {"img_ed", 1, 256, 240, PicKind::Large},
    {"img_misi", 2, 256, 128, PicKind::Large},
    {"img_mis", 4, 16, 16, PicKind::Sprite},
    {"img_misflag", 3, 16, 16, PicKind::Sprite},
    {"img_mishair", 3, 32, 32, PicKind::Sprite},
    {"img_misscrew", 3, 32, 32, PicKind::Sprite},
    {"img_miswater", 6, 32, 32, PicKind::Sprite},
}};

enum class Img : uint8_t {
  img_zenkubo,
  img_tome,
  img_enemy,
  img_bigd,
  img_bigg,
  img_bigm,
  img_kel,
  img_gng,
  img_nmz,
  img_syr,
  img_tama,
  img_maki,
  img_logo,
  img_arrow,
  img_block,
  img_dragon,
  img_gamap,
  img_gama,
  img_dinga,
  img_wr,
  img_pixa,
  img_sakura,
  img_velmor,
  img_moon,
  img_zenkubo_stage,
  img_tarupon_stage,
  img_kelmodo_stage,
  img_mirokan_stage,
  img_exbg,
  img_subtitle,
  img_title,
  img_ed,
  img_misi,
  img_mis,
  img_misflag,
  img_mishair,
  img_misscrew,
  img_miswater,
};

struct PicSize {
  int16_t width;
  int16_t height;
};

// Whether an index of a set holds a picture (img_tome has no index 6).
constexpr bool PictureExists(Img set, int index) {
  const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
  if (index < 0 || index >= info.slots) return false;
  return !(set == Img::img_tome && index == 6);
}

// The pixel size of one picture, with the odd sizes of a few sets.
constexpr PicSize PictureSize(Img set, int index) {
  const PictureSetInfo& info = kPictureSets[static_cast<size_t>(set)];
  switch (set) {
    case Img::img_gng:
      if (index == 7) return {16, 16};
      break;
    case Img::img_dinga:
      if (index >= 12) return {16, 16};
      break;
    case Img::img_wr:
      if (index >= 20) return {16, 16};
      break;
    case Img::img_pixa:
      if (index == 0) return {16, 33};
      if (index == 18) return {32, 24};
      if (index == 19) return {32, 48};
      break;
    default:
      break;
  }
  return {info.width, info.height};
}

// File name of a picture inside the picture folder, e.g. "img_enemy_07.png".
inline std::string_view PictureSetName(Img set) { return kPictureSets[static_cast<size_t>(set)].name; }
