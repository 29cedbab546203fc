// Shots and effects drawn over the scene: thrown weapons and the sword
// stroke, enemy shots, the fire magic, boss explosions and the petals.
#include "render/effects.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/sound_bank.h"
#include "enemies/actor_table.h"
#include "player/hero_weapons.h"
#include "render/raster/primitives.h"

namespace {

// A world point on the screen.
Single ScreenX(const World& world, Single x) { return x - world.scrollX; }
Single ScreenY(const World& world, Single y) { return y - world.scrollY + world.groundY; }

// A shot picture of img_syr at a world point; a negative index draws nothing.
void DrawShotPictureProc(World& world, int picture, Single x, Single y, bool piclr) {
  if (picture < 0) return;
  DrawPicProc(world, Pic(Img::img_syr, picture), ScreenX(world, x), ScreenY(world, y), piclr);
}

// The spinning sickle turns a quarter every two frames of its travel.
void SicklePicture(const ShotRecord& shot, int& picture, bool& piclr) {
  const int t = std::abs(Mod(shot.x / shot.vx / 2, 4));
  constexpr int kPictures[4] = {6, 12, 6, 13};
  picture = kPictures[t];
  piclr = t <= 1 ? shot.vx < 0 : shot.vx > 0;
}

bool PanelShown(const World& world) { return world.frameConfigVisible || world.frameCheatVisible; }

// A point drawn with the fire's offset lies outside the screen.
bool FirePointOffScreen(const World& world, const PointRecord& p) {
  const Single sx = ScreenX(world, p.prevX + 32);
  const Single sy = ScreenY(world, p.prevY + 160);
  return !(0 < sx && sx < world.screenWidth && 0 < sy && sy < world.screenHeight);
}

// The fire magic's touch at one trail point: ordinary actors are defeated
// without score, bosses lose a point, and enemy shots close by vanish.
void FireTouchProc(World& world, Single px, Single py) {
  Single bossHalfWidth = 0;
  Single bossBelow = 0;
  for (int slot = kLeaderSlot; slot >= 0; --slot) {
    ActorRecord& a = world.entities[slot];
    if (a.state == 0 || a.state == 6) continue;
    Single halfWidth = 360;
    Single below = 360;
    if (a.isBoss) {
      BossWeaponBoxProc(world, slot, bossHalfWidth, bossBelow);
      halfWidth = bossHalfWidth;
      below = bossBelow;
    }
    const Single ay = a.y - (IsWildFrog(world, slot) ? 600 : 0);
    if (px - halfWidth < a.x && a.x < px + halfWidth && py - 360 < ay && ay < py + below) {
      if (a.isBoss) {
        DamageBossProc(world, Integer(slot), -1, px, 0);
      } else {
        DefeatActorProc(world, Integer(slot), 0);
      }
    }
    for (int j = 0; j <= 1; ++j) {
      ShotRecord& e = world.enemyShots[j][slot];
      if (e.phase >= 1 && e.phase <= 23 && std::fabs(e.x - px) < 360 && std::fabs(e.y - py) < 360) e.phase = 24;
    }
  }
}

}  // namespace

void DrawPetalsProc(World& world) {
  // With spare lives left only two of the four petals fall.
  const int step = world.lives <= 0 ? 1 : 2;
  for (int k = 0; k <= 3; k += step) {
    // Each petal swings between about -115 and +115 sideways and sinks
    // fastest at the turn of its swing.
    world.debrisVx[k] += world.debrisSwayLeft[k] ? 15 : -15;
    if (world.debrisVx[k] > 100) {
      world.debrisSwayLeft[k] = false;
    } else if (world.debrisVx[k] < -100) {
      world.debrisSwayLeft[k] = true;
    }
    world.debrisY[k] += (150 - std::fabs(world.debrisVx[k])) / 4;
    world.debrisX[k] += world.debrisVx[k];

    const Single vx = world.debrisVx[k];
    const int picture = vx > 50 ? 0 : vx > 0 ? 1 : vx > -50 ? 2 : 3;
    DrawPicProc(world, Pic(Img::img_sakura, picture), world.debrisX[k] - world.scrollX,
                world.debrisY[k] - world.scrollY + world.groundY, false);
  }
}

void DrawHeroShotsProc(World& world) {
  if (world.swordState != 0 && world.swordSprite == 14) {
    DrawShotPictureProc(world, 14, world.swordX, world.swordY, world.swordReach < 0);
  }
  for (const ShotRecord& shot : world.heroShots) {
    if (shot.phase == 0) continue;
    int picture = shot.sprite;
    bool piclr = shot.vx < 0;
    if (shot.kind == 1) SicklePicture(shot, picture, piclr);
    DrawShotPictureProc(world, picture, shot.x, shot.y, piclr);
  }
}

void DrawEnemyShotsProc(World& world) {
  for (int slot = kLeaderSlot; slot >= 0; --slot) {
    for (int j = 0; j <= 1; ++j) {
      const ShotRecord& shot = world.enemyShots[j][slot];
      if (shot.phase == 0) continue;
      int picture = shot.sprite;
      // Bombs and sword waves are drawn as stored, whatever their direction.
      const bool asStored = shot.kind == 2 || shot.kind == 5 || shot.kind == 6 || shot.kind == 7;
      bool piclr = asStored || shot.vx < 0;
      if (shot.kind == 1) SicklePicture(shot, picture, piclr);
      DrawShotPictureProc(world, picture, shot.x, shot.y, piclr);
    }
  }
}

void FireMagicProc(World& world) {
  if (world.fireMagic == 0) return;
  const bool noPanel = !PanelShown(world);
  const bool firstFrame = world.fireMagic == 1 || world.fireMagic == -1;
  // Each trail record holds its centre in (x, y) and its point in (prevX, prevY).
  if (firstFrame) {
    const Single ox = world.fireTrail[0][0].x;
    const Single oy = world.fireTrail[0][0].y;
    for (auto& row : world.fireTrail) {
      for (PointRecord& p : row) p = PointRecord{ox, oy, ox, oy};
    }
  }
  if (noPanel) {
    if (firstFrame) PlaySoundProc(world, Sound::NIN_FIRE);
    world.fireMagic += world.fireFacingLeft ? 4 : -4;
    world.titleRayAngle += world.fireFacingLeft ? 8 : -8;
    world.titleRayAngle = Single(Mod(world.titleRayAngle + 360, 360));
    for (Single& radius : world.fireRadius) radius = world.fireMagic;
  }

  constexpr uint32_t kPassColour[4] = {0, Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 0)};
  // The passes lie over one another on the same ends: drawn together, each
  // segment's rows are worked out once for its three pens.
  std::array<ThickLine, 4 * 3 * 7> lines;
  int count = 0;
  bool allOff = true;
  for (int i = 0; i <= 3; ++i) {
    for (int n = 3; n >= 1; --n) {
      for (int k = 24; k >= 0; --k) {
        PointRecord& p = world.fireTrail[k][i];
        if (noPanel) {
          // Run in each of the three passes, so the trail moves three points a frame.
          if (k > 0) {
            p.prevX = world.fireTrail[k - 1][i].prevX;
            p.prevY = world.fireTrail[k - 1][i].prevY;
          } else {
            const double theta = (world.titleRayAngle + 90 * i) * world.degToRad;
            p.prevX = Single(p.x + 30 * world.fireRadius[i] * std::cos(theta));
            p.prevY = Single(p.y + 30 * world.fireRadius[i] * std::sin(theta));
          }
        }
        if (world.fireRadius[i] < 350 && k % 3 == 0 && k < 21) {
          const PointRecord& q = world.fireTrail[k + 3][i];
          lines[static_cast<size_t>(count++)] = {ScreenX(world, p.prevX + 32),
                                                 ScreenY(world, p.prevY + 160),
                                                 ScreenX(world, q.prevX + 32),
                                                 ScreenY(world, q.prevY + 160),
                                                 5 * n - k / 2 + 8,
                                                 kPassColour[n]};
          allOff = allOff && FirePointOffScreen(world, p);
        }
        if (noPanel && k % 3 == 0 && k <= 20) FireTouchProc(world, p.prevX, p.prevY);
      }
    }
  }
  ThickLinesProc(world, lines.data(), count);
  // It ends once nothing it draws is on the screen.
  if (noPanel && allOff) world.fireMagic = 0;
  SetPenWidthProc(world, 1);
}

void DrawBlastProc(World& world, Integer slot) {
  const bool leader = slot == kLeaderSlot;
  const Integer level = EffectiveBossLevel(world);
  const double clock = std::abs(world.entities[slot].hitPoints);
  static thread_local std::vector<ThickLine> lines;
  lines.clear();
  for (int s = 0; s <= 30 && s <= clock * 1.5; ++s) {
    const double r = world.random.Next();
    uint32_t colour;
    if (leader) {
      colour = Rgb(255, Mod(156 * r, 156), 59);
    } else if (level == 1 || level == 2) {
      colour = Rgb(Mod(62 * r, 62), 0, 224);
    } else if (level == 3) {
      const int a = 200 + Mod(55 * r, 55);
      colour = Rgb(a, RoundHalfEven(a / 10.0 * 9), RoundHalfEven(a / 2.5));
    } else {
      colour = Rgb(224, Mod(62 * r, 62), 0);
    }
    // The final boss's trails are drawn point by point and thicken toward their tails.
    const int step = leader ? 1 : 5;
    for (int j = 20; j >= 5; j -= step) {
      const int m = leader ? (20 - j) / 3 + 1 : 1;
      const PointRecord& from = world.blastTrail[j][s][slot];
      const PointRecord& to = world.blastTrail[j - 5][s][slot];
      lines.push_back({ScreenX(world, from.x), ScreenY(world, from.y), ScreenX(world, to.x), ScreenY(world, to.y),
                       (20 - j) / 5 * 2 + 5 * m, colour});
    }
  }
  // The trails' segments are drawn together, their rows worked out in one go.
  ThickLinesProc(world, lines.data(), static_cast<int>(lines.size()));
  SetPenWidthProc(world, 1);
}
