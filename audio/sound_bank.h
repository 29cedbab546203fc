// The sound-effect bank: 39 effects loaded once, played by name.
#pragma once

#include "audio/sound_table.h"
#include "base/world.h"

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
