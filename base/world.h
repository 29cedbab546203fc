// The game world record: every piece of game state in one value, grouped by
// the subsystem that owns each field. Arrays keep their index order, so
// armAngle(k, a, s) is armAngle[k][a][s].
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/numeric.h"
#include "base/screen.h"
#include "base/world_types.h"

class Platform;

// Program, timing and switches.
#define ZK_WORLD_PROGRAM_FIELDS(F) \
  F(Boolean, quitRequested)        \
  F(Boolean, gameRunning)          \
  F(Boolean, autoMode)             \
  F(Long, loopInterval)            \
  F(Long, lastWaitEnd)             \
  F(Long, fpsWindowStart)          \
  F(Long, fpsFrames)               \
  F(String, fpsText)               \
  F(Boolean, showFps)              \
  F(Boolean, testMode)             \
  F(Boolean, layerSwitch, [10])    \
  F(Single, degToRad)              \
  F(Integer, tick30)               \
  F(String, messageText)           \
  F(Integer, messageTimer)         \
  F(Integer, blinkPhase)

// Window, presentation and background.
#define ZK_WORLD_WINDOW_FIELDS(F) \
  F(Single, screenWidth)          \
  F(Single, screenHeight)         \
  F(Integer, windowMode)          \
  F(Single, zoomOverscan)         \
  F(Single, zoomHeight)           \
  F(Single, zoomWidth)            \
  F(Single, zoomLeft)             \
  F(Integer, yugamiOffset)        \
  F(Boolean, zoompicVisible)      \
  F(Boolean, zoompictitleVisible) \
  F(Long, textRect, [4])          \
  F(Single, stageH0)              \
  F(Single, stageW0)              \
  F(Single, stageH1)              \
  F(Single, stageW1)              \
  F(Single, stageH2)              \
  F(Single, stageW2)              \
  F(Single, stageH3)              \
  F(Single, stageW3)              \
  F(Single, bgLeft)               \
  F(Single, bgTop)                \
  F(Integer, skyTone)             \
  F(Single, groundY)

// Scene and flow.
#define ZK_WORLD_SCENE_FIELDS(F) \
  F(Integer, sceneNo)            \
  F(Integer, stageLayout)        \
  F(Boolean, bonusStage)         \
  F(Integer, sceneCardTimer)     \
  F(Integer, stageTimer)         \
  F(Boolean, sceneOver)          \
  F(Boolean, heroLost)           \
  F(Single, floorStep)           \
  F(Single, floorY, [9])         \
  F(Single, floorLeft, [9])      \
  F(Single, floorRight, [9])     \
  F(Boolean, eternalCheck)       \
  F(Integer, finalIntroTimer)    \
  F(Integer, finalIntroLength)   \
  F(Integer, demoKind)           \
  F(Boolean, continueSelected)   \
  F(Integer, titleTimer)         \
  F(Single, titleRayAngle)       \
  F(ActorRecord, endingActors, [2])

// Score and progress.
#define ZK_WORLD_SCORE_FIELDS(F) \
  F(Long, score)                 \
  F(Long, hiScore)               \
  F(Integer, lives)              \
  F(Long, nextExtend)            \
  F(Integer, jewels)             \
  F(Boolean, hadThreeJewels)     \
  F(Integer, scrollsTotal)       \
  F(Integer, scrollsTaken)       \
  F(Integer, kelmodoLevel)

// Hero and camera.
#define ZK_WORLD_HERO_FIELDS(F)   \
  F(Single, heroX)                \
  F(Single, heroY)                \
  F(Boolean, heroFacingLeft)      \
  F(Single, heroAirVx)            \
  F(Single, heroVy)               \
  F(Single, heroWalkVx)           \
  F(Integer, heroState)           \
  F(Integer, heroJumpPhase)       \
  F(Integer, heroPose)            \
  F(Integer, heroWalkFrame)       \
  F(Integer, heroWalkTimer)       \
  F(Integer, heroAttackFrame)     \
  F(Integer, heroAttackTimer)     \
  F(Integer, heroSprite)          \
  F(Integer, jumpCharge)          \
  F(Boolean, kickJump)            \
  F(Single, heroFloorY)           \
  F(Single, heroFloorLeft)        \
  F(Single, heroFloorRight)       \
  F(Integer, heroTimer)           \
  F(Integer, idleTimer)           \
  F(Boolean, shotLatch)           \
  F(Integer, attackHeld)          \
  F(Boolean, guardFacingLeft)     \
  F(Single, debrisX, [4])         \
  F(Single, debrisY, [4])         \
  F(Single, debrisVx, [4])        \
  F(Boolean, debrisSwayLeft, [4]) \
  F(Single, cameraX)              \
  F(Single, cameraY)              \
  F(Single, cameraTarget)         \
  F(Single, scrollX)              \
  F(Single, scrollY)              \
  F(Integer, shakeTimer)

// Hero weapons and effects.
#define ZK_WORLD_WEAPON_FIELDS(F) \
  F(Integer, weaponKind)          \
  F(Integer, weaponLevel, [5])    \
  F(ShotRecord, heroShots, [9])   \
  F(Integer, swordState)          \
  F(Integer, swordKind)           \
  F(Integer, swordSprite)         \
  F(Single, swordX)               \
  F(Single, swordY)               \
  F(Single, swordReach)           \
  F(Single, fireMagic)            \
  F(Boolean, fireFacingLeft)      \
  F(Single, fireRadius, [4])      \
  F(PointRecord, fireTrail, [25][4])

// Items and pilot.
#define ZK_WORLD_ITEM_FIELDS(F)         \
  F(Single, jewelX)                     \
  F(Single, jewelY)                     \
  F(Single, dropX, [36])                \
  F(Single, dropY, [36])                \
  F(Integer, dropKind, [36])            \
  F(Single, jewelFieldX, [5][9])        \
  F(Single, jewelFieldY, [5][9])        \
  F(Boolean, jewelFieldPresent, [5][9]) \
  F(Integer, pilotTarget)

// Actors.
#define ZK_WORLD_ACTOR_FIELDS(F)           \
  F(ActorRecord, entities, [36])           \
  F(Integer, attackDelay)                  \
  F(ShotRecord, enemyShots, [2][36])       \
  F(Integer, bossEntryFlag)                \
  F(Integer, bossRush, [36])               \
  F(PointRecord, blastTrail, [21][31][36]) \
  F(Single, blastVx, [31][36])             \
  F(Single, blastVy, [31][36])             \
  F(Integer, armState, [2][36])            \
  F(Single, armAngle, [6][2][36])          \
  F(Single, armLength, [6][2][36])         \
  F(PointRecord, armPoints, [6][2][36])

// Frog.
#define ZK_WORLD_FROG_FIELDS(F) \
  F(Integer, frogPose)          \
  F(Integer, frogFrame)         \
  F(Single, frogX)              \
  F(Single, frogY)              \
  F(Boolean, frogFacingLeft)    \
  F(Single, frogFloorY)         \
  F(Single, frogFloorLeft)      \
  F(Single, frogFloorRight)     \
  F(Integer, riddenFrog)        \
  F(Integer, swallowTimer)

// Chaser.
#define ZK_WORLD_CHASER_FIELDS(F) \
  F(Integer, chaserState)         \
  F(Integer, chaserClock)         \
  F(Single, chaserFloorY)         \
  F(Single, chaserTrailX, [121])  \
  F(Single, chaserTrailY, [121])  \
  F(Single, chaserVx)             \
  F(Single, chaserVy)

// Companions.
#define ZK_WORLD_COMPANION_FIELDS(F) \
  F(Boolean, companionOn)            \
  F(Integer, companion1State)        \
  F(Single, companion1X)             \
  F(Single, companion1Y)             \
  F(Single, companion1Vx)            \
  F(Single, companion1Vy)            \
  F(Boolean, companion1FacingLeft)   \
  F(Integer, companion1LegFrame)     \
  F(Integer, companion1BodyFrame)    \
  F(Integer, companion1Timer)        \
  F(Single, companion1FloorY)        \
  F(Single, companion1FloorLeft)     \
  F(Single, companion1FloorRight)    \
  F(Integer, companion2State)        \
  F(Single, companion2X)             \
  F(Single, companion2Y)             \
  F(Single, companion2Vx)            \
  F(Single, companion2Vy)            \
  F(Boolean, companion2FacingLeft)   \
  F(Integer, companion2Frame)        \
  F(Integer, companion2Clock)        \
  F(Single, companion2FloorY)        \
  F(Single, companion2FloorLeft)     \
  F(Single, companion2FloorRight)    \
  F(Integer, companion2EntryX)       \
  F(Integer, companion2Charge)

// Car.
#define ZK_WORLD_CAR_FIELDS(F) \
  F(Integer, carState)         \
  F(Integer, carRideTimer)     \
  F(Integer, carPhase)         \
  F(Single, carX)              \
  F(Single, carY)              \
  F(Single, carVx)             \
  F(Single, carVy)             \
  F(Boolean, carFacingLeft)    \
  F(Integer, carRev)           \
  F(Integer, carTick)          \
  F(Integer, carSprite)        \
  F(Single, carFloorY)         \
  F(Single, carFloorLeft)      \
  F(Single, carFloorRight)

// Sound and music. soundHandles follows the sound bank's load order;
// trackPaths hold the tracks' file names as the platform's track store knows
// them ("" for a track without a file), never a path of the host.
#define ZK_WORLD_AUDIO_FIELDS(F) \
  F(Boolean, soundOn)            \
  F(Boolean, enemySoundOn)       \
  F(Long, soundHandles, [39])    \
  F(Long, musicTrack)            \
  F(Boolean, musicLoop)          \
  F(Long, musicPolledAlias)      \
  F(Integer, currentAlias)       \
  F(Integer, musicLoadStep)      \
  F(String, trackPaths, [14])    \
  F(Long, trackAliases, [14])

// Operator panels: the two frames' visibility and the values their controls
// hold (a check box's value is 0 or 1; the controls keep them between syncs).
#define ZK_WORLD_PANEL_FIELDS(F)   \
  F(Boolean, frameConfigVisible)   \
  F(Boolean, frameCheatVisible)    \
  F(Boolean, panelsLoaded)         \
  F(Integer, check1Value, [10])    \
  F(Integer, checkFpsValue)        \
  F(Integer, checkEternalValue)    \
  F(Integer, checkgamapValue)      \
  F(Integer, checkSoundValue)      \
  F(Integer, checkEnSEValue)       \
  F(Integer, checkGorrValue)       \
  F(Integer, hScrollLoopIntValue)  \
  F(String, labelLoopIntCaption)   \
  F(Integer, comboWeaponListIndex) \
  F(Boolean, comboWeaponFocused)   \
  F(Boolean, comboWeaponDropped)   \
  F(String, label1Caption, [7])    \
  F(Boolean, command1Enabled, [11])

#define ZK_WORLD_FIELDS(F)     \
  ZK_WORLD_PROGRAM_FIELDS(F)   \
  ZK_WORLD_WINDOW_FIELDS(F)    \
  ZK_WORLD_SCENE_FIELDS(F)     \
  ZK_WORLD_SCORE_FIELDS(F)     \
  ZK_WORLD_HERO_FIELDS(F)      \
  ZK_WORLD_WEAPON_FIELDS(F)    \
  ZK_WORLD_ITEM_FIELDS(F)      \
  ZK_WORLD_ACTOR_FIELDS(F)     \
  ZK_WORLD_FROG_FIELDS(F)      \
  ZK_WORLD_CHASER_FIELDS(F)    \
  ZK_WORLD_COMPANION_FIELDS(F) \
  ZK_WORLD_CAR_FIELDS(F)       \
  ZK_WORLD_AUDIO_FIELDS(F)     \
  ZK_WORLD_PANEL_FIELDS(F)

struct World;

// Steps of the upper rooms that a lower one runs at a fixed point of its own
// order: the final scene's background runs the ending, the presentation
// brings the operator panels it shows over the frame up to date, the round
// start syncs the panels' controls. Each is handed in at start-up by the room
// that owns it; one not handed in does nothing.
struct UpperSteps {
  void (*runEnding)(World&) = nullptr;
  void (*updatePanels)(World&) = nullptr;
  void (*syncPanels)(World&) = nullptr;
};

// Work a room has handed to other threads for what comes next (the coming
// scene's pictures), held by the world so that it goes with the world and
// never outlives it. A copy of a world is its state only: the copy holds no
// work, and a world assigned another's state keeps its own.
class PendingWork {
 public:
  struct Work {
    virtual ~Work() = default;
  };
  PendingWork() = default;
  PendingWork(const PendingWork&) {}
  PendingWork& operator=(const PendingWork&) { return *this; }
  PendingWork(PendingWork&&) noexcept = default;
  PendingWork& operator=(PendingWork&&) noexcept = default;
  ~PendingWork() = default;

  std::unique_ptr<Work> held;
};

struct World {
  ZK_WORLD_FIELDS(ZK_DECLARE_FIELD)

  // Not part of the saved or reported state: the seeded generator, the back
  // buffer with its off-screen buffers, the platform the game runs on, the
  // upper rooms' steps and the work left running for the coming scene.
  RandomGenerator random;
  Screen screen;
  Platform* platform = nullptr;
  UpperSteps upper;
  PendingWork stageLoad;
};

// Runs an upper room's step if it was handed in.
inline void RunUpperStep(void (*step)(World&), World& world) {
  if (step != nullptr) step(world);
}

// Visits every field of the record by name, in declaration order.
template <typename Visitor>
void VisitWorld(World& record, Visitor& visit) {
  ZK_WORLD_FIELDS(ZK_VISIT_FIELD)
}
