// The music tracks by musicTrack index; each name is also the track's
// embedded asset's, its file's and its score's. The game and musicgen read it.
#pragma once

#include <array>

inline constexpr std::array<const char*, 14> kTrackNames{
    "Title_Theme",       "Game_Start", "Stage_Theme", "Stage_Theme2", "Stage_Theme3",
    "Pirate_Bonus",      "Frog_Bonus", "Wheelrun",    "Velmor_Boss",  "Velmor_Bonusstart",
    "Velmor_Bonusstage", "Dinga_Op",   "Dinga_Next",  "Kelmodo_Boss",
};
