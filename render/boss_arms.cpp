// The sword arms of the kelmodo bosses of levels 1 to 3: a chain of jointed
// segments driven by a small state machine (idle, raise, swing, draw back,
// thrust), their hits on actors, the hero and his shots, and their drawing.
#include "render/boss_arms.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_bank.h"
#include "base/hero_states.h"
#include "enemies/actor_table.h"
#include "player/hero_motion.h"
#include "player/hero_weapons.h"
#include "render/raster/primitives.h"

namespace {

enum ArmState : Integer { kIdle = 0, kRaising = 1, kSwinging = 2, kDrawingBack = 3, kThrusting = 4 };

constexpr int kSegments = 5;    // 0 upper arm, 1 forearm, 2 wrist, 3 blade, 4 tip
constexpr int kCrossGuard = 5;  // computed from the blade's base, not chained

// The colours of one arm: outline, middle, inner, and the wrist's middle and inner.
struct ArmLook {
  uint32_t c1, c2, c3, c4, c5;
};

// Every segment of one arm, the boss and the facing sign d of this call.
struct Arm {
  World& world;
  Integer slot;
  Integer arm;
  Integer level;
  ActorRecord& boss;
  Single d;

  Integer& State() const { return world.armState[arm][slot]; }
  Single& Angle(int k) const { return world.armAngle[k][arm][slot]; }
  Single& Length(int k) const { return world.armLength[k][arm][slot]; }
  PointRecord& Points(int k) const { return world.armPoints[k][arm][slot]; }
  Integer& OtherState() const { return world.armState[1 - arm][slot]; }
  Single& OtherAngle(int k) const { return world.armAngle[k][1 - arm][slot]; }
};

// To turn an angle by t keeps it a whole number of degrees in 0..359.
void Turn(Single& angle, Single t) { angle = Single(Mod(RoundHalfEvenReal(angle + t + 360), 360)); }

// Below half its starting hit points a boss's arm sways lower and swings further.
bool IsWeakened(const World& world, const ActorRecord& boss) {
  return boss.hitPoints < (world.kelmodoLevel * 40 + 40) / 2.0;
}

bool BossOnScreen(const World& world, const ActorRecord& boss) {
  const Single sy = boss.y - world.scrollY + world.groundY;
  return 0 < sy && sy < world.screenHeight;
}

Single SegmentLength(Integer level, int k) {
  constexpr Single kLengths[kSegments] = {12, 15, 2, 24, 4};
  Single length = (k == 4 && level == 1) ? 8 : kLengths[k];
  if (level == 2 && k <= 2) length /= 1.5f;
  return length;
}

// The blade and its tip hang straight while the arm sways or rises.
void SetBladeAngles(const Arm& a, int k, Single blade) {
  if (k == 3) a.Angle(3) = blade;
  if (k == 4) a.Angle(4) = a.level == 1 ? 350.0f : 360.0f;
}

// A turn of the wrist past 360 degrees rolls the sword over with a whoosh.
void TurnWithRollProc(const Arm& a, int k, Single t) {
  const Single before = a.Angle(k);
  Turn(a.Angle(k), t);
  if (k == 2 && a.Angle(2) < before) PlaySoundProc(a.world, Sound::SWORD_ROLL);
}

void IdleProc(const Arm& a, int k) {
  World& world = a.world;
  if (k >= 3) {
    SetBladeAngles(a, k, 360);
    return;
  }
  const bool low = OneIn(world.random, 3);
  const Single limit = low ? (IsWeakened(world, a.boss) ? 270.0f : 280.0f) : 300.0f;
  if (a.Angle(k) - 2 >= limit) {
    Turn(a.Angle(k), -2);
    return;
  }
  // At the bottom of the sway the arm strikes a stunned hero on its floor at
  // once, and anyone else now and then.
  if (world.heroState == kHeroStunned && a.boss.floorY == world.heroFloorY) {
    a.State() = kSwinging;
    a.boss.timer = 30;
  } else if (OneIn(world.random, 100)) {
    a.State() = Integer(Mod(world.random.Next() * 2, 2) + 1);
    if (BossOnScreen(world, a.boss)) PlaySoundProc(world, Sound::SWORD);
    a.boss.timer = 30;
  }
}

void RaiseProc(const Arm& a, int k) {
  if (k >= 3) {
    SetBladeAngles(a, k, 360);
    return;
  }
  if (a.Angle(k) + 8 <= 350) {
    TurnWithRollProc(a, k, 8);
  } else if (a.boss.timer < 10) {
    a.State() = kIdle;
    a.boss.timer = 10;
  }
}

void SwingProc(const Arm& a, int k) {
  World& world = a.world;
  if (k >= 3) {
    SetBladeAngles(a, k, 350);
    return;
  }
  const Single limit = IsWeakened(world, a.boss) ? 360.0f : 350.0f;
  if (a.Angle(k) + 15 * k <= limit) {
    TurnWithRollProc(a, k, Single(15 * k));
  } else if (!(a.boss.timer > 9)) {
    a.State() = Mod(world.random.Next() * 2, 2) == 0 ? kDrawingBack : kIdle;
    a.boss.timer = 30;
  }
}

// The wrist, blade and tip straighten 30 degrees a frame while drawing back and thrusting.
void StraightenProc(const Arm& a, int k) { a.Angle(k) = std::min(a.Angle(k) + 30, 360.0f); }

// Runs for segments 0 and 1 alike, so the upper arm moves twice per frame.
void DrawBackProc(const Arm& a) {
  if (a.Angle(1) - 10 > 200) {
    Turn(a.Angle(0), 10);
    Turn(a.Angle(1), -10);
    a.boss.walkFrame = 0;
  } else if (a.boss.timer > 9 || a.OtherState() == kThrusting) {
    // Only one arm thrusts at a time.
    a.boss.timer = 10;
  } else {
    a.State() = kThrusting;
    a.boss.timer = 10;
    PlaySoundProc(a.world, Sound::NIN_SWORD);
  }
}

void ThrustProc(const Arm& a) {
  if (a.Angle(1) + 20 < 360) {
    Turn(a.Angle(0), -20);
    Turn(a.Angle(1), 20);
    a.boss.x += 64 * a.d;
    a.boss.walkFrame = 1;
  } else if (a.boss.timer > 9) {
    a.boss.timer -= 1;
    // The other arm, if swinging, is held back and then drawn back in turn.
    if (a.OtherState() == kSwinging) {
      if (a.OtherAngle(1) - 10 > 240) {
        Turn(a.OtherAngle(1), -10);
      } else {
        a.OtherState() = kDrawingBack;
      }
    }
  } else {
    a.State() = kSwinging;
    a.boss.timer = 10;
  }
}

void MoveSegmentProc(const Arm& a, int k) {
  switch (a.State()) {
    case kIdle:
      IdleProc(a, k);
      break;
    case kRaising:
      RaiseProc(a, k);
      break;
    case kSwinging:
      SwingProc(a, k);
      break;
    case kDrawingBack:
      if (k >= 2) {
        StraightenProc(a, k);
      } else {
        DrawBackProc(a);
      }
      break;
    case kThrusting:
      if (k >= 2) {
        StraightenProc(a, k);
      } else {
        ThrustProc(a);
      }
      break;
    default:
      break;
  }
}

// A raising or thrusting arm flings ordinary actors away defeated; any other
// stroke knocks them aside stunned.
void HitActorsProc(const Arm& a, int k) {
  World& world = a.world;
  for (int j = kLeaderSlot; j >= 0; --j) {
    ActorRecord& other = world.entities[j];
    if (other.state == 0 || other.state == 6 || other.isBoss) continue;
    if (!ArmHitTestProc(world, a.slot, a.arm, Integer(k), other.x, other.y)) continue;
    if (a.State() == kRaising || a.State() == kThrusting) {
      DefeatActorProc(world, Integer(j), 0);
      other.vy = -40;
      other.airVx = 128 * a.d;
    } else {
      other.x += 240 * a.d;
      StunActorProc(world, Integer(j), 25);
      PlaySoundProc(world, Sound::NIN_STUN);
      if (a.State() <= kSwinging) a.State() = kIdle;
    }
  }
}

void HitHeroProc(const Arm& a) {
  World& world = a.world;
  if (world.heroState == kHeroAbsent || world.heroState == kHeroDying) return;
  if (!ArmHitTestProc(world, a.slot, a.arm, 3, world.heroX, world.heroY - HeroLiftProc(world))) return;
  const bool insideFrog = world.riddenFrog != -1 && world.swallowTimer > 0;
  const bool guards =
      world.heroPose == kHeroGuardPose && world.heroState != kHeroStunned && world.guardFacingLeft != a.boss.facingLeft;
  if (insideFrog || guards) {
    PlaySoundProc(world, Sound::NIN_KIN);
    world.heroX += 240 * a.d;
    a.State() = kIdle;
    return;
  }
  if (world.heroState == kHeroStunned && (a.State() == kRaising || a.State() == kThrusting) && world.layerSwitch[4]) {
    KillHeroProc(world);
    return;
  }
  // The blow knocks the hero off his frog or out of the car.
  if (world.riddenFrog != -1) {
    world.riddenFrog = -1;
    world.heroY -= 600;
  }
  if (world.carState != -1) {
    world.carState = -1;
    world.carRideTimer = 0;
    world.heroY -= 360;
  }
  world.heroX += 240 * a.d;
  StunHeroProc(world, 25);
  PlaySoundProc(world, Sound::NIN_STUN);
  if (a.State() <= kSwinging) a.State() = kIdle;
}

// Thrown weapons cannot pass the arm.
void HitShotsProc(const Arm& a, int k) {
  World& world = a.world;
  for (ShotRecord& shot : world.heroShots) {
    if (shot.phase < 1 || shot.phase > 23) continue;
    if (!ArmHitTestProc(world, a.slot, a.arm, Integer(k), shot.x, shot.y)) continue;
    shot.phase = 24;
    PlaySoundProc(world, Sound::NIN_KIN);
  }
}

void MoveArmProc(const Arm& a) {
  World& world = a.world;
  const bool left = a.boss.facingLeft;
  const Single base = a.arm == 0 ? (left ? 70.0f : 110.0f) : (left ? 10.0f : 350.0f);
  const Single q = 90.0f * Single(a.arm);
  // The shoulder stands h units in front of the boss and l units above its feet.
  const Single l = a.level == 1 ? 640.0f : a.level == 2 ? 900.0f : 1200.0f;
  const Single h = a.level == 2 ? 340.0f : (a.level == 3 && a.arm == 1) ? -320.0f : 240.0f;
  Single running = base;
  Single startX = 0, startY = 0;
  for (int k = 0; k < kSegments; ++k) {
    a.Length(k) = SegmentLength(a.level, k);
    MoveSegmentProc(a, k);
    // The shoulder is taken after the first segment has moved, so a thrust
    // carries the arm along with the body in the same frame.
    if (k == 0) {
      startX = a.boss.x + a.d * h;
      startY = a.boss.y - l;
    }
    running += a.d * a.Angle(k);
    const double rad = (running + q) * world.degToRad;
    PointRecord& p = a.Points(k);
    p.x = startX;
    p.y = startY;
    p.prevX = Single(startX + std::cos(rad) * a.Length(k) * 30);
    p.prevY = Single(startY + std::sin(rad) * a.Length(k) * 30);
    startX = p.prevX;
    startY = p.prevY;
    HitActorsProc(a, k);
    if (k == 3) HitHeroProc(a);
    HitShotsProc(a, k);
  }
  // The cross-guard spans the blade's base at 50 degrees either side.
  const PointRecord& blade = a.Points(3);
  PointRecord& guard = a.Points(kCrossGuard);
  const double plus = (running + 50 + q) * world.degToRad;
  const double minus = (running - 50 + q) * world.degToRad;
  guard.prevX = Single(blade.x + 120 * std::cos(plus));
  guard.prevY = Single(blade.y + 120 * std::sin(plus));
  guard.x = Single(blade.x + 120 * std::cos(minus));
  guard.y = Single(blade.y + 120 * std::sin(minus));
}

ArmLook LookFor(const World& world, Integer slot, Integer level) {
  if (level == 1) {
    return {Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(255, 255, 255), Rgb(79, 79, 79), Rgb(199, 199, 199)};
  }
  if (level == 2) {
    return {Rgb(0, 0, 0), Rgb(79, 79, 79), Rgb(128, 128, 128), Rgb(79, 79, 79), Rgb(224, 80, 0)};
  }
  // Level 3 arms glitter: the three golds rotate with the boss's upper-body phase.
  const uint32_t a = Rgb(136, 136, 0), b = Rgb(232, 208, 32), y = Rgb(224, 224, 128);
  int32_t p = IntDiv(Mod(world.tick30 + IntDiv(slot, 3) + 30, 30), 3);
  if (p >= 3) p = 0;
  if (p == 1) return {b, y, a, y, a};
  if (p == 2) return {y, a, b, a, b};
  return {a, b, y, b, y};
}

// One line of a segment, from its end to its start, with the given screen offsets.
void SegmentLineProc(World& world, const PointRecord& p, Single oxEnd, Single oxStart, Single oy, uint32_t colour) {
  const Single down = 160 + oy - world.scrollY + world.groundY;
  LineProc(world, p.prevX + oxEnd - world.scrollX, p.prevY + down, p.x + oxStart - world.scrollX, p.y + down, colour);
}

void DrawArmProc(const Arm& a) {
  World& world = a.world;
  const ArmLook look = LookFor(world, a.slot, a.level);
  const uint32_t passColour[3] = {look.c3, look.c2, look.c1};  // by pass n
  const uint32_t white = Rgb(255, 255, 255);

  // Upper arm and forearm.
  if (a.level == 1) {
    constexpr int kWidths[3] = {3, 4, 7};
    for (int k = 0; k <= 1; ++k) {
      for (int n = 2; n >= 0; --n) {
        SetPenWidthProc(world, kWidths[n]);
        SegmentLineProc(world, a.Points(k), 32 * a.d, 32 * a.d, Single(10 * n), passColour[n]);
      }
    }
  } else if (a.level == 2) {
    constexpr int kWidths[3] = {9, 10, 14};
    const uint32_t colours[3] = {look.c3, white, look.c1};
    for (int k = 0; k <= 1; ++k) {
      for (int n = 2; n >= 0; --n) {
        SetPenWidthProc(world, kWidths[n]);
        SegmentLineProc(world, a.Points(k), 0, 0, Single(30 - 15 * n), colours[n]);
      }
    }
  } else {
    for (int n = 2; n >= 0; --n) {
      for (int k = 0; k <= 1; ++k) {
        SetPenWidthProc(world, 9 - 3 * k - n);
        SegmentLineProc(world, a.Points(k), 0, Single(10 * n) * a.d, Single(40 * n), passColour[n]);
      }
    }
  }

  // Blade and tip.
  const uint32_t bladeColour[3] = {a.level == 2 ? white : look.c3, look.c2, look.c1};
  for (int n = 2; n >= 0; --n) {
    SetPenWidthProc(world, 4);
    SegmentLineProc(world, a.Points(3), 32, 32, Single(20 * n), bladeColour[n]);
    SetPenWidthProc(world, 3);
    SegmentLineProc(world, a.Points(4), 32, 32, Single(20 * n), bladeColour[n]);
  }

  // Wrist.
  {
    constexpr int kWidths[3] = {8, 9, 13};
    const uint32_t colours[3] = {look.c5, look.c4, look.c1};
    const Single ox = a.level == 2 ? 0.0f : 32.0f;
    for (int n = 2; n >= 0; --n) {
      SetPenWidthProc(world, kWidths[n]);
      SegmentLineProc(world, a.Points(2), ox, ox, Single(10 * n), colours[n]);
    }
  }

  // Cross-guard.
  {
    constexpr int kWidths[3] = {1, 2, 5};
    for (int n = 2; n >= 0; --n) {
      SetPenWidthProc(world, kWidths[n]);
      SegmentLineProc(world, a.Points(kCrossGuard), 32, 32, Single(10 * n), passColour[n]);
    }
  }
  SetPenWidthProc(world, 1);
}

}  // namespace

void BossArmsProc(World& world, Integer slot, Integer arm) {
  const Integer level = world.kelmodoLevel;
  if (level < 1 || level > 3) return;
  ActorRecord& boss = world.entities[slot];
  const Arm a{world, slot, arm, level, boss, boss.facingLeft ? -1.0f : 1.0f};
  if (boss.state != 6 && !world.frameConfigVisible && !world.frameCheatVisible) MoveArmProc(a);
  DrawArmProc(a);
}

Boolean ArmHitTestProc(World& world, Integer slot, Integer arm, Integer segment, Single x, Single y) {
  const PointRecord& p = world.armPoints[segment][arm][slot];
  const Single x0 = p.x, y0 = p.y, x1 = p.prevX, y1 = p.prevY;
  // Point and boxes are compared where they are drawn.
  auto screenX = [&world](Single v) { return Single(v - world.scrollX); };
  auto screenY = [&world](Single v) { return Single(v - world.scrollY + world.groundY); };
  const Single sx = screenX(x);
  const Single sy = screenY(y);
  const uint32_t colour = arm == 0 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
  bool hit = false;
  // Five boxes along the segment, from its end toward its start; the start
  // itself is not sampled.
  for (int t = 0; t < 5; ++t) {
    const Single px = x1 - (x1 - x0) / 5 * Single(t);
    const Single py = y1 - (y1 - y0) / 5 * Single(t);
    const Single left = screenX(px - 160), right = screenX(px + 160);
    const Single top = screenY(py - 40), bottom = screenY(py + 280);
    if (world.showFps) FillBoxProc(world, left, top, right, bottom, colour);
    if (left <= sx && sx <= right && top <= sy && sy <= bottom) hit = true;
  }
  return hit;
}
