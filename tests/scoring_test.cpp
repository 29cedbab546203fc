// Score, extends and caps, the score's text, the tallies of every kind of
// stage, and the life-lost branch.
#include "core/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "test_world.h"

namespace {

// The whole string must match, trailing spaces included, so "READY! " is found but "READY!" would
// not be.
bool Drew(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// Scores count in units of a hundred points. The new game starts with 3 lives and its first extend
// at 100 units, so 99 gives nothing and one more unit gives the fourth life.
TEST(Scoring, ExtendsEveryHundredUnitsNeverAboveNineLives) {
  TestWorld t;
  World& w = *t;
  StartGameProc(w, false);
  AddScoreProc(w, 99);
  EXPECT_EQ(w.lives, 3);
  AddScoreProc(w, 1);
  EXPECT_EQ(w.lives, 4);
  EXPECT_EQ(w.nextExtend, 200);
  // The score goes from 100 to 350, passing 200 and 300: two lives are added and the next step is
  // 400.
  AddScoreProc(w, 250);  // crosses two steps at once
  EXPECT_EQ(w.lives, 6);
  EXPECT_EQ(w.nextExtend, 400);
  AddScoreProc(w, 5000);
  EXPECT_EQ(w.lives, 9);
  // The threshold keeps climbing past the score, here 5350, even though lives stop at 9.
  EXPECT_GT(w.nextExtend, w.score);
  EXPECT_EQ(w.hiScore, w.score);
}

// Auto mode drops the points altogether, while test mode adds them to the score but leaves the
// high score at 0.
TEST(Scoring, NoPointsInAutoModeAndAFixedHighScoreInTestMode) {
  TestWorld t;
  World& w = *t;
  StartGameProc(w, false);
  w.autoMode = true;
  AddScoreProc(w, 500);
  EXPECT_EQ(w.score, 0);
  w.autoMode = false;
  w.testMode = true;
  AddScoreProc(w, 500);
  EXPECT_EQ(w.score, 500);
  EXPECT_EQ(w.hiScore, 0);
}

// The text is the score with two zeros appended, right-aligned in nine columns, so 0 reads as
// three zeros.
TEST(Scoring, ScoreTextAndTheCap) {
  EXPECT_EQ(ScoreText(123), "    12300");
  EXPECT_EQ(ScoreText(0), "      000");
  EXPECT_EQ(ScoreText(9999999), "999999900");
  TestWorld t;
  // Both values are written straight into the fields, past AddScoreProc, so the clamping seen
  // below is done by drawing the status.
  t->score = 12345678;
  t->hiScore = 20000000;
  DrawStatusProc(*t);
  EXPECT_EQ(t->score, kScoreCap);
  EXPECT_EQ(t->hiScore, kScoreCap);
}

TEST(Scoring, TalliesOfEveryKindOfStage) {
  const struct {
    const char* name;
    bool bonus;
    Integer scene;
    bool heroLost;
    // The bonus stage tallies turn the timer into displayed time at 15 ticks a unit: 300 gives 20,
    // 150 gives 10 and 450 gives 30.
    Integer stageTimer, scrollsTaken, scrollsTotal, kelmodo;
    std::vector<std::string> texts;
    // In score units, a hundredth of the points drawn: "1000 x 4 = 4000 " pays 40 and a bonus of
    // 100000 pays 1000.
    Long award;
    // Losing the late bonus stage costs one level, 2 to 1; the other cases leave it alone.
    Integer kelmodoAfter;
  } cases[] = {
      {"normal, perfect",
       false,
       3,
       false,
       0,
       4,
       4,
       -1,
       {"SCENE CLEAR BONUS ", "1000 x 4 = 4000 ", "x 4 / 4", "PERFECT BONUS 100000 "},
       40 + 1000,
       -1},
      {"normal, none dropped", false, 3, false, 0, 0, 0, -1, {"1000 x 0 = 0", "PERFECT BONUS 100000 "}, 1000, -1},
      {"normal, missed one", false, 3, false, 0, 2, 3, -1, {"1000 x 2 = 2000 ", "x 2 / 3"}, 20, -1},
      {"early bonus",
       true,
       4,
       false,
       300,
       36,
       36,
       -1,
       {"BONUS STAGE CLEAR ", "TIME 20 x 1000 = 20000 "},
       200 + 1000,
       -1},
      {"early bonus, hero died",
       true,
       4,
       true,
       150,
       3,
       36,
       -1,
       {"BONUS STAGE CLEAR ", "TIME 10 x 1000 = 10000 "},
       100,
       -1},
      {"late bonus won",
       true,
       13,
       false,
       450,
       0,
       0,
       2,
       {"TIME 30 x 20000 = 600000 ", "CLEAR BONUS 100000 "},
       6000 + 1000,
       2},
      {"late bonus lost", true, 13, true, 0, 0, 0, 2, {"NO BONUS "}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    World& w = *t;
    std::vector<std::string> texts;
    t.platform->textLog = &texts;
    StartGameProc(w, false);
    w.testMode = true;  // keeps extends out of the way of the award check
    w.bonusStage = c.bonus;
    w.sceneNo = c.scene;
    w.heroLost = c.heroLost;
    w.stageTimer = c.stageTimer;
    w.scrollsTaken = c.scrollsTaken;
    w.scrollsTotal = c.scrollsTotal;
    w.kelmodoLevel = c.kelmodo;
    SceneTallyProc(w);
    // This checks only that the listed texts were drawn. An unexpected bonus shows up in the exact
    // award instead: missing one scroll must pay 20, not 1020.
    for (const std::string& text : c.texts) EXPECT_TRUE(Drew(texts, text)) << text;
    if (c.heroLost) {
      EXPECT_FALSE(Drew(texts, "PERFECT BONUS 100000 "));
    }
    EXPECT_EQ(w.score, c.award);
    EXPECT_EQ(w.kelmodoLevel, c.kelmodoAfter);
  }
}

TEST(Scoring, LifeLostWithAndWithoutLivesInTheDemoAndAfterAGiveUp) {
  const struct {
    const char* name;
    // The count before the loss. From 0 it falls to -1 and the game is over; a give-up arrives
    // already at -1 and ends without that text. The demo stops running but keeps its lives.
    Integer lives;
    bool autoMode;
    Integer livesAfter;
    bool running;
    bool gameOver;
    bool ready;
  } cases[] = {
      {"lives left", 2, false, 1, true, false, true},
      {"last life", 0, false, -1, false, true, false},
      {"demo", 3, true, 3, false, false, false},
      {"give-up", -1, false, -2, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    World& w = *t;
    std::vector<std::string> texts;
    t.platform->textLog = &texts;
    StartGameProc(w, false);
    w.gameRunning = true;
    w.autoMode = c.autoMode;
    w.lives = c.lives;
    w.heroLost = true;
    // Level 8 with no kelmodo level to protect it falls to 5, so the last check can tell whether
    // the drop happened, as it does even on the last life.
    w.weaponLevel[0] = 8;
    w.kelmodoLevel = -1;
    LifeLostProc(w);
    EXPECT_EQ(w.lives, c.livesAfter);
    EXPECT_EQ(static_cast<bool>(w.gameRunning), c.running);
    EXPECT_FALSE(w.heroLost);
    EXPECT_EQ(Drew(texts, "GAME OVER "), c.gameOver);
    EXPECT_EQ(Drew(texts, "READY! "), c.ready);
    // The weapon drops a level whenever the round restarts (lives >= 0).
    EXPECT_EQ(w.weaponLevel[0], c.lives >= 0 ? 5 : 8);
  }
}

// The level falls 8 to 5, 5 to 2 and 2 to 1 unless the kelmodo level is at least 3, 2 or 1
// respectively; weapon levels 1 and 0 stay put.
TEST(Scoring, AKelmodoLevelProtectsTheWeaponLevel) {
  const struct {
    Integer level, kelmodo, after;
  } cases[] = {{8, 2, 5}, {8, 3, 8}, {5, 1, 2}, {5, 2, 5}, {2, 0, 1}, {2, 1, 2}, {1, -1, 1}, {0, -1, 0}};
  for (const auto& c : cases) {
    TestWorld t;
    World& w = *t;
    StartGameProc(w, false);
    w.gameRunning = true;
    // A count of zero or more is needed here, since a loss starting from -1 leaves the weapon
    // level untouched.
    w.lives = 2;
    w.weaponLevel[0] = c.level;
    w.kelmodoLevel = c.kelmodo;
    LifeLostProc(w);
    EXPECT_EQ(w.weaponLevel[0], c.after) << c.level << " at kelmodo level " << c.kelmodo;
  }
}
