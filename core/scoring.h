// Score, lives and extends; the status line, the scene tally, game over.
#pragma once

#include <string>

#include "base/score_award.h"
#include "base/world.h"

// A new game (resume false) or the suspended game read back (resume true).
void StartGameProc(World& world, Boolean resume);

// Spaces up to seven digits, the number, then "00".
std::string ScoreText(Long score);

// "1UP " with the score and "HI SCORE " with the high score.
void DrawScoreLinesProc(World& world);

void DrawStatusProc(World& world);
// The time left of a bonus stage, flickering during the last ten counts.
void DrawStageTimeProc(World& world);
void SceneTallyProc(World& world);
void GameOverProc(World& world);

// Composes ahead the fixed texts of the frames shown once and held (the
// tally's, the game over's, the interlude's), so that those frames only lay them.
void KeepHeldScreenTextsProc(World& world);
