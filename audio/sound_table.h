// The sound-effect bank's one list: every effect in load order with the
// sample format of its file. The game, the sound generator and the tests read it.
#pragma once

#include <array>
#include <cstdint>

// F(name, bits, rate): the name is the enumerator and the file name; every
// sound is mono.
#define ZK_SOUNDS(F)          \
  F(NIN_FALL, 8, 22050)       \
  F(NIN_GAMEOVER, 8, 22050)   \
  F(NIN_HIT, 8, 22050)        \
  F(NIN_ITEMGET, 8, 22050)    \
  F(NIN_TAMAGET, 8, 22050)    \
  F(NIN_JUMP, 8, 22050)       \
  F(NIN_KIN, 8, 22050)        \
  F(NIN_OUT, 8, 22050)        \
  F(NIN_STUN, 8, 22050)       \
  F(NIN_SYR, 8, 22050)        \
  F(NIN_CLEAR, 8, 22050)      \
  F(NIN_PERFECT, 8, 22050)    \
  F(NIN_ed, 8, 22050)         \
  F(FROG_EAT, 8, 22050)       \
  F(FROG_JUMP, 16, 44100)     \
  F(FROG_WALK, 8, 22050)      \
  F(NIN_FIRE, 8, 22050)       \
  F(NIN_LASER, 8, 22050)      \
  F(NIN_THROW, 8, 22050)      \
  F(NIN_ARROW, 8, 22050)      \
  F(NIN_BOM, 8, 22050)        \
  F(NIN_KAMA, 8, 22050)       \
  F(NIN_SWORD, 8, 22050)      \
  F(KAGE_THUNDER1, 8, 22050)  \
  F(KAGE_THUNDER2, 8, 22050)  \
  F(BIGD_HIT, 8, 22050)       \
  F(BIGD_OUT, 8, 22050)       \
  F(EARTHQUAKE, 8, 22050)     \
  F(WR_JUMP, 8, 22050)        \
  F(DINGA_OH, 8, 22050)       \
  F(DINGA_HIT, 8, 22050)      \
  F(DINGA_BAT, 8, 22050)      \
  F(DINGA_PLAYBALL, 8, 22050) \
  F(TOME, 8, 22050)           \
  F(SWORD, 8, 22050)          \
  F(SWORD_ROLL, 8, 22050)     \
  F(KELMODO_CLEAR, 8, 22050)  \
  F(KELMODO_BONUS, 8, 22050)  \
  F(PIXA_FLY, 8, 8000)

// In the bank's load order; the value indexes soundHandles.
#define ZK_SOUND_ENUMERATOR(name, bits, rate) name,
enum class Sound : uint8_t { ZK_SOUNDS(ZK_SOUND_ENUMERATOR) };
#undef ZK_SOUND_ENUMERATOR

// A sound's file name (without ".wav") and its sample format.
struct SoundFile {
  const char* name;
  int bits;
  int rate;
};

#define ZK_SOUND_ROW(name, bits, rate) SoundFile{#name, bits, rate},
inline constexpr std::array kSoundTable{ZK_SOUNDS(ZK_SOUND_ROW)};
#undef ZK_SOUND_ROW
