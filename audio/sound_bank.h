// The sound-effect bank: 39 effects loaded once, played by name.
#pragma once

#include <array>
#include <string_view>

#include "base/world.h"

// In the bank's load order; the value indexes soundHandles.
enum class Sound : uint8_t {
  NIN_FALL, NIN_GAMEOVER, NIN_HIT, NIN_ITEMGET, NIN_TAMAGET, NIN_JUMP, NIN_KIN, NIN_OUT, NIN_STUN, NIN_SYR,
  NIN_CLEAR, NIN_PERFECT, NIN_ed, FROG_EAT, FROG_JUMP, FROG_WALK, NIN_FIRE, NIN_LASER, NIN_THROW, NIN_ARROW,
  NIN_BOM, NIN_KAMA, NIN_SWORD, KAGE_THUNDER1, KAGE_THUNDER2, BIGD_HIT, BIGD_OUT, EARTHQUAKE, WR_JUMP,
  DINGA_OH, DINGA_HIT, DINGA_BAT, DINGA_PLAYBALL, TOME, SWORD, SWORD_ROLL, KELMODO_CLEAR, KELMODO_BONUS,
  PIXA_FLY,
};

inline constexpr std::array<std::string_view, 39> kSoundNames{
    "NIN_FALL", "NIN_GAMEOVER", "NIN_HIT", "NIN_ITEMGET", "NIN_TAMAGET", "NIN_JUMP", "NIN_KIN", "NIN_OUT",
    "NIN_STUN", "NIN_SYR", "NIN_CLEAR", "NIN_PERFECT", "NIN_ed", "FROG_EAT", "FROG_JUMP", "FROG_WALK",
    "NIN_FIRE", "NIN_LASER", "NIN_THROW", "NIN_ARROW", "NIN_BOM", "NIN_KAMA", "NIN_SWORD", "KAGE_THUNDER1",
    "KAGE_THUNDER2", "BIGD_HIT", "BIGD_OUT", "EARTHQUAKE", "WR_JUMP", "DINGA_OH", "DINGA_HIT", "DINGA_BAT",
    "DINGA_PLAYBALL", "TOME", "SWORD", "SWORD_ROLL", "KELMODO_CLEAR", "KELMODO_BONUS", "PIXA_FLY",
};

// Plays a sound when sound is on; a sound not loaded yet is silent.
void PlaySoundProc(World& world, Sound sound);

// Opens the sound kit and creates a buffer for every sound, in order.
void LoadSoundBankProc(World& world);

// The same work cut into parts of about equal cost, run in order 0..parts-1
// on successive frames: part 0 opens the kit, every part creates the buffers
// of its share of the sounds, in table order.
void LoadSoundBankPartProc(World& world, int part, int parts);

// Frees every buffer in order, then closes the kit; safe when never loaded.
void FreeSoundBankProc(World& world);
