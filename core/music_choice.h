// The music wanted on a play frame, chosen from the world alone; the main loop
// applies the choice and the final boss's entry that goes with it.
#pragma once

#include "base/world.h"

// What the final scene's boss entry does on this frame.
enum class FinalIntroStep {
  None,          // not the final scene's rule, or its count has run out
  RestartCount,  // ordinary actors remain: the entry waits its whole length again
  BossEnters,    // the boss, still above floor 8, comes down a step; the count starts again
  CountDown,     // the boss is down: one frame less before the fight's track
};

struct MusicChoice {
  Long track;  // musicTrack for this frame
  Boolean loops;
  FinalIntroStep finalIntro;
};

MusicChoice ChooseMusic(const World& world);
