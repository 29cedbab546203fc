// Bosses: the ground pound that shakes the stage when a boss lands, and the
// shower of sparks of a destroyed boss.
#include "enemies/bosses.h"

#include <cmath>

#include "audio/sound_bank.h"
#include "enemies/actor_table.h"
#include "player/hero_motion.h"

namespace {

constexpr int kSparks = 31;
constexpr int kTrailPoints = 21;

// How far up and down the pound reaches: three floors of the tall layouts,
// three tenths of a floor in the final stage (whose floor step is large),
// three fixed steps in the gorges.
Single PoundReach(const World& world) {
  const int layout = world.stageLayout;
  const Single f = world.floorStep;
  if (layout >= 1 && layout <= 7) return 480 * f * 3;
  if (layout == 11) return 480 * f * 3 / 10;
  return 480 * 3;
}

}  // namespace

void GroundPoundProc(World& world, Integer s) {
  ActorRecord& boss = world.entities[s];
  const Single reach = PoundReach(world);

  const Single heroDistance = std::fabs(world.heroFloorY - boss.floorY);
  if (reach - heroDistance >= 0) {
    const bool onFoot = world.frogPose == 0 || world.riddenFrog == -1;
    if (world.heroY == world.heroFloorY && onFoot && world.carState == -1) {
      // The closer his floor, the longer he reels: up to 25 frames.
      StunHeroProc(world, Integer(IntDiv(RoundHalfEven((reach - heroDistance) * 100 / reach), 4)));
    }
    world.shakeTimer = 40;
    PlaySoundProc(world, Sound::EARTHQUAKE);
  }

  for (int i = 0; i < kActorSlots; ++i) {
    ActorRecord& a = world.entities[i];
    if (a.state == 0 || a.state == 8 || a.state == 6) continue;
    const Single distance = std::fabs(a.floorY - boss.floorY);
    if (reach - distance < 0 || a.y + 1 != a.floorY || IsWildFrog(world, i) || a.kind == 6) continue;
    Integer frames = 40;
    if (!a.isBoss) {
      // Ordinary actors reel longer near the boss, and by chance up to
      // nine tenths longer again.
      const int32_t t = RoundHalfEven((reach - distance) * 100 / reach);
      const int32_t k = Mod(world.random.Next() * 10, 10);
      frames = Integer(RoundHalfEven(t * (1 + k / 10.0)));
    }
    StunActorProc(world, Integer(i), frames);
  }

  // The swordsman stands after his landing instead of walking on.
  if (s != kLeaderSlot && EffectiveBossLevel(world) == 4) boss.walkVx = 0;
}

void BossExplodeProc(World& world, Integer s) {
  ActorRecord& boss = world.entities[s];
  // The hit points fell to 0 at the blow, so below 0 they count the frames since.
  boss.hitPoints -= 1;
  const Single frames = std::fabs(Single(boss.hitPoints));
  const Single speed = s == kLeaderSlot ? 2.0f : 1.0f;
  bool allFlying = true;
  for (int t = 0; t < kSparks; ++t) {
    // A new spark joins every two thirds of a frame.
    if (!(t <= frames * 1.5f)) {
      allFlying = false;
      continue;
    }
    for (int p = kTrailPoints - 1; p >= 1; --p) world.blastTrail[p][t][s] = world.blastTrail[p - 1][t][s];
    PointRecord& head = world.blastTrail[0][t][s];
    world.blastVy[t][s] += Single(1 + Mod(world.random.Next() * 4, 4));
    head.prevX = head.x;
    head.prevY = head.y;
    head.x += world.blastVx[t][s] * speed;
    head.y += world.blastVy[t][s] * speed;
  }
  if (!allFlying) return;
  // The slot is freed once every spark has fallen to the ground line.
  for (int t = 0; t < kSparks; ++t) {
    for (int p = 0; p < kTrailPoints; ++p) {
      if (world.blastTrail[p][t][s].y < world.groundY) return;
    }
  }
  boss.state = 0;
}
