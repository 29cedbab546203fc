// Drawing the special actors: the chaser dragon, the companions Gorr and
// Pixa (with Pixa's lift of the hero), the frog, the car and its ride
// counter, and the radar of the final scene.
#include "render/single_actors.h"

#include <string>

#include "base/hero_states.h"
#include "render/raster/primitives.h"

namespace {

// A world point on the screen.
Single ScreenX(const World& world, Single x) { return x - world.scrollX; }
// World y grows downwards, as screen y does, so subtracting from a y raises a picture. A point
// whose y equals scrollY lands groundY below the screen's top edge.
Single ScreenY(const World& world, Single y) { return y - world.scrollY + world.groundY; }

void DrawWorldPic(World& world, Img set, int index, Single x, Single y, Boolean piclr) {
  DrawPicProc(world, Pic(set, index), ScreenX(world, x), ScreenY(world, y), piclr);
}

void DrawWorldPic2(World& world, Img set, int index, Single x, Single y, Boolean piclr, Single width, Single height) {
  DrawPicProc2(world, Pic(set, index), ScreenX(world, x), ScreenY(world, y), piclr, 0, 0, width, height);
}

// The dragon's picture at body point n: the head, the body, then the
// narrowing tail.
int ChaserPicture(const World& world, int n) {
  // DrawChaserProc asks in steps of 6, so picture 2 serves points 6 to 78, picture 3 points 84 to
  // 96 and picture 4 points 102 to 120.
  if (n == 0) return world.chaserState == 2 ? 7 : 8;
  if (n <= 78) return 2;
  if (n <= 96) return 3;
  return 4;
}

// Called twice for a leg point with opposite values of side, once before and once after the body
// picture, so that one leg lies behind the body and the other in front.
void DrawChaserLegProc(World& world, int n, bool bodyLeftOfNext, Single side) {
  DrawWorldPic(world, Img::img_dragon, 9, world.chaserTrailX[n] + side, world.chaserTrailY[n] + 120, !bodyLeftOfNext);
}

// The crest and jaw around the head, behind it on the side away from the hero.
void DrawChaserHeadPiecesProc(World& world) {
  const Single x = world.chaserTrailX[0], y = world.chaserTrailY[0];
  // A hero exactly level with the head counts as being on its left, the same tie as in
  // DrawChaserProc's mirroring of the head, so head and pieces turn together.
  const bool heroRight = world.heroX > x;
  const Single back = heroRight ? -480.0f : 480.0f;
  const Boolean piclr = !heroRight;
  DrawWorldPic(world, Img::img_dragon, 5, x, y - 480, piclr);
  DrawWorldPic(world, Img::img_dragon, 6, x + back, y - 480, piclr);
  DrawWorldPic(world, Img::img_dragon, 0, x + back, y, piclr);
  DrawWorldPic(world, Img::img_dragon, 1, x + back, y - 800, piclr);
}

// Pixa's lift: with three jewels and nothing to aim at, a resting Pixa
// carries a hero standing on her floor.
void PixaLiftProc(World& world) {
  // This runs from the drawing of Pixa but changes the hero, the mounts and Pixa herself. The
  // floors are compared for exact equality, so a hero over another floor is left alone.
  const bool standsOnHerFloor = world.heroState == kHeroStanding && world.companion2FloorY == world.heroFloorY;
  if (!(standsOnHerFloor && world.companion2Vx == 0)) return;
  world.companion2Frame = 3;
  // The two are turned to face each other: with Pixa to the right of the hero she faces left and
  // he faces right. At equal x she faces right and he left.
  world.companion2FacingLeft = world.companion2X > world.heroX;
  world.heroFacingLeft = !world.companion2FacingLeft;
  // Leaving a mount raises the hero by a fixed height. Setting the index to -1 in the same step
  // keeps the raise from being repeated in the next frame.
  if (world.riddenFrog != -1) {
    world.riddenFrog = -1;
    world.heroY -= 600;
  }
  if (world.carState != -1) {
    world.carState = -1;
    world.carRideTimer = 0;
    world.heroY -= 360;
  }
  world.heroState = kHeroStanding;
  world.heroPose = kHeroNormalPose;
  // The jump phase says airborne while heroState stays standing, the value the test at the top
  // needs for the lift to go on in the next frame.
  world.heroJumpPhase = kHeroAirborne;
  world.heroAirVx = 0;
  // The hero is held 400 units above her. With her at 5000 the hold is 4600: a hero at 4650 gets a
  // speed of 40 upwards, one at 4590 is stopped, and one at exactly 4600 keeps the speed he has.
  const Single hold = world.companion2Y - 400;
  if (world.heroY < hold) {
    world.heroVy = 0;
  } else if (world.heroY > hold) {
    world.heroVy = -40;
  }
  // She keeps the hero 328 to 392 units before her.
  const Single c = world.companion2X;
  // The allowed gap is 64 units wide and her step 32, so a step cannot jump across it. Facing left
  // with the hero 300 units away she backs off to 332; at 410 she closes in to 378.
  if (world.companion2FacingLeft) {
    if (world.heroX > c - 328) {
      world.companion2X += 32;
    } else if (world.heroX < c - 392) {
      world.companion2X -= 32;
    }
  } else {
    if (world.heroX > c + 392) {
      world.companion2X += 32;
    } else if (world.heroX < c + 328) {
      world.companion2X -= 32;
    }
  }
}

// Screen point of a radar dot for a world point.
Single RadarX(Single x) { return x / 6.3f + 3200; }
// A world y of 5500, the lowest that is shown, comes out near 2083, and the upper limit of 700 in
// DrawRadarDotsProc corresponds to a world y of about -3213.
Single RadarY(Single y) { return y / 6.3f + 1210; }

// A dot is a line from a point to itself, which the round pen turns into a disc. Its width follows
// the clock's remainder by 4, so the dots pulse. Bosses get their own second pass, which paints
// them over the ordinary actors and needs the pen set just once per pass.
void DrawRadarDotsProc(World& world) {
  const Integer c = world.chaserClock;
  const int bossPen = Mod(c, 4) + 6;
  for (int pass = 0; pass <= 1; ++pass) {
    const bool bosses = pass == 1;
    SetPenWidthProc(world, bosses ? bossPen : Mod(c, 4) + 4);
    for (int s = 0; s <= 35; ++s) {
      const ActorRecord& a = world.entities[s];
      if (a.state == 0 || bool(a.isBoss) != bosses) continue;
      const Single dx = RadarX(a.x), dy = RadarY(a.y);
      if (!(dy > 700 && a.y <= 5500)) continue;
      // Slot 35 is the boss whose hit points DrawRadarProc shows; it stands out in green from the
      // red of the other slots.
      const uint32_t colour = s == 35 ? Rgb(79, 255, 79) : Rgb(255, 39, 39);
      LineProc(world, dx, dy, dx, dy, colour);
    }
  }
  if (world.heroY <= 5500) {
    SetPenWidthProc(world, bossPen);
    const Single hx = RadarX(world.heroX), hy = RadarY(world.heroY);
    LineProc(world, hx, hy, hx, hy, Rgb(255, 255, 255));
  }
  // The pen width is kept in the world, so it is put back for the lines drawn after the radar.
  SetPenWidthProc(world, 1);
}

}  // namespace

// Painted from the tail at point 120 to the head at point 0, so that parts nearer the head cover
// those behind them. The trail must hold at least points 0 to 120.
void DrawChaserProc(World& world) {
  if (world.chaserState == 0) return;
  for (int n = 120; n >= 0; n -= 6) {
    const Single x = world.chaserTrailX[n], y = world.chaserTrailY[n];
    const int picture = ChaserPicture(world, n);
    if (n == 0) {
      // The neck piece fills the gap behind the head. It comes before the head's picture, which
      // covers its front end.
      DrawWorldPic(world, Img::img_dragon, 3, world.chaserTrailX[4] - world.chaserVx, world.chaserTrailY[4] - 120,
                   true);
    }
    // The legs at points 12 and 72 sit across the body by its direction there.
    const bool legs = Mod(n, 60) == 12;
    // Point n - 1 is one nearer the head. If point 12 is at x 1000 and point 11 at 1040, the leg
    // at +240 is painted behind the body and the one at -240 in front.
    const bool leftOfNext = legs && world.chaserTrailX[n] < world.chaserTrailX[n - 1];
    if (legs) DrawChaserLegProc(world, n, leftOfNext, leftOfNext ? 240.0f : -240.0f);
    const Boolean piclr = !(n == 0 && world.heroX > world.chaserTrailX[0]);
    DrawWorldPic(world, Img::img_dragon, picture, x, y, piclr);
    if (legs) DrawChaserLegProc(world, n, leftOfNext, leftOfNext ? -240.0f : 240.0f);
    // Extra copies fill the narrow tail.
    if (picture == 3) {
      // The copy at n - 3 halves the spacing of 6. Further back two copies bring it down to 2:
      // point 120 also paints 118 and 116, and the next turn begins at 114.
      DrawWorldPic(world, Img::img_dragon, 3, world.chaserTrailX[n - 3], world.chaserTrailY[n - 3], true);
    } else if (picture == 4) {
      DrawWorldPic(world, Img::img_dragon, 4, world.chaserTrailX[n - 2], world.chaserTrailY[n - 2], true);
      DrawWorldPic(world, Img::img_dragon, 4, world.chaserTrailX[n - 4], world.chaserTrailY[n - 4], true);
    }
    if (n == 0) DrawChaserHeadPiecesProc(world);
  }
}

void DrawCompanion1Proc(World& world) {
  const Integer state = world.companion1State;
  if (state == 0) return;
  const Single x = world.companion1X;
  const Single y = world.companion1Y + 80;
  const Boolean left = world.companion1FacingLeft;
  const Integer body = world.companion1BodyFrame;
  const Integer legs = world.companion1LegFrame;
  // In state 4 both frames are picture numbers as they stand; in the walking and remaining states
  // the leg frame is first mapped to pictures from 5 on.
  if (state == 4) {
    DrawWorldPic2(world, Img::img_dinga, body, x, y - 1440, left, 960, 960);
    DrawWorldPic2(world, Img::img_dinga, legs, x, y - 480, left, 960, 960);
    if (body == 2) {
      // The extra picture goes 320 units ahead of him for body frame 2, and for body frame 4 it
      // goes 900 units behind. Both heights are taken from companion1Y without the 80 added to y.
      DrawWorldPic2(world, Img::img_dinga, 13, x - (left ? 320.0f : -320.0f), world.companion1Y - 700, left, 480, 480);
    } else if (body == 4) {
      DrawWorldPic2(world, Img::img_dinga, 12, x + (left ? 900.0f : -900.0f), world.companion1Y - 1240, left, 480, 480);
    }
  } else if (state == 8) {
    DrawWorldPic2(world, Img::img_dinga, legs, x, y - 480, left, 960, 960);
  } else {
    // Walking, he bobs down 30 units on the even steps.
    const Single bob = (state == 2 && Mod(legs, 2) == 0) ? 30.0f : 0.0f;
    DrawWorldPic2(world, Img::img_dinga, body, x, y - 1440 + bob, left, 960, 960);
    // Leg frames 0, 1, 2, 3 show pictures 5, 6, 5, 7: the middle pose comes back between the two
    // strides.
    const int g = legs == 2 ? 0 : legs == 3 ? 2 : legs;
    DrawWorldPic2(world, Img::img_dinga, 5 + g, x, y - 480, left, 960, 960);
  }
}

void DrawCompanion2Proc(World& world) {
  if (world.companion2State == 0) return;
  const bool lifting = world.jewels == 3 && world.pilotTarget == -1;
  // The base selects one of three sets of pictures, to which the pose is added below.
  const int base = world.jewels < 2 ? 6 : lifting ? 12 : 0;
  // The lift may change her position, facing and frame, so it has to run before these are read for
  // drawing.
  if (lifting) PixaLiftProc(world);

  DrawWorldPic2(world, Img::img_pixa, 18, static_cast<Single>(world.companion2EntryX + 480), -460, false, 960, 720);

  const Boolean left = world.companion2FacingLeft;
  const Single s = left ? 240.0f : -240.0f;
  const Single x = world.companion2X - s;
  // The early return keeps the pictures chosen by state from being drawn as well while she rides.
  if (world.companion2EntryX < IntDiv(world.floorRight[0], 3)) {
    // Still riding in the vehicle.
    const Single rise = world.jewels < 2 ? 800.0f : 560.0f;
    DrawWorldPic2(world, Img::img_pixa, base + 4, x, world.companion2Y + 80 - rise, left, 480, 960);
    return;
  }
  const Single y = world.companion2Y - 560 + 80;
  const Integer frame = world.companion2Frame;
  switch (world.companion2State) {
    case 2:
    case 4: {
      // Frames 0, 1, 2, 3 give steps 0, 1, 0, 2, the same walking cycle as the first companion's
      // legs.
      const int step = frame == 2 ? 0 : frame == 3 ? 2 : frame;
      DrawWorldPic2(world, Img::img_pixa, base + step, x, y, left, 480, 960);
      // The effect shows on even clock values, so it flickers. With two or more jewels it is 320
      // units taller and placed 320 higher.
      if (world.companion2State == 4 && Mod(world.companion2Clock, 2) == 0) {
        const bool strong = world.jewels > 1;
        DrawWorldPic2(world, Img::img_pixa, 19, world.companion2X - (left ? 480.0f : -480.0f),
                      world.companion2Y + 80 - (strong ? 720.0f : 400.0f), left, 960, strong ? 1280.0f : 960.0f);
      }
      break;
    }
    case 3:
      DrawWorldPic2(world, Img::img_pixa, base + frame, x, y, left, 480, 960);
      break;
    case 8:
      DrawWorldPic2(world, Img::img_pixa, base + 5, x, y, left, 480, 960);
      break;
    default:
      break;
  }
}

void DrawFrogProc(World& world) {
  if (world.frogPose == 0) return;
  // Pieces by pose: lower row then upper row, columns 1 to 3 (-1: none).
  int lower[3] = {world.frogFrame, 2, -1};
  int upper[3] = {3, 4, -1};
  if (world.frogPose == 3) {
    lower[0] = 7, lower[1] = 8, lower[2] = 9;
    upper[0] = 10, upper[1] = 11, upper[2] = 12;
  } else if (world.frogPose == 4) {
    // Pose 4 replaces the first column alone; the second keeps pictures 2 and 4 from the defaults.
    lower[0] = world.frogFrame == 0 ? 5 : 13;
    upper[0] = 6;
  }
  const Single d = world.frogFacingLeft ? 1.0f : -1.0f;
  // The columns lie 480 units apart, and d mirrors them about frogX: facing left they stand at
  // -280, +200 and +680, facing right at +280, -200 and -680.
  const Single columns[3] = {world.frogX - 280 * d, world.frogX + 200 * d, world.frogX + 680 * d};
  for (int c = 0; c < 3; ++c) {
    if (lower[c] >= 0) DrawWorldPic(world, Img::img_gamap, lower[c], columns[c], world.frogY, world.frogFacingLeft);
  }
  for (int c = 0; c < 3; ++c) {
    if (upper[c] >= 0) {
      DrawWorldPic(world, Img::img_gamap, upper[c], columns[c], world.frogY - 460, world.frogFacingLeft);
    }
  }
}

void DrawCarProc(World& world) {
  if (world.carPhase == 0) return;
  const Integer timer = world.carRideTimer;
  // In the last 100 frames of a ride the car blinks two frames on, two off.
  if (timer > 100 || Mod(IntDiv(timer, 2), 2) == 0) {
    // Timer 100 shows the car, 99 and 98 hide it, 97 and 96 show it again. At timer 0 the test
    // holds too, so a car without a running ride is drawn steadily.
    DrawWorldPic2(world, Img::img_wr, world.carSprite, world.carX, world.carY + 80, world.carFacingLeft, 960, 960);
  }
  if (world.carState != -1 && !world.sceneOver) {
    // Taking off a half before rounding makes this a rounding down: timer 100 gives 9.2 and so 9.
    // Timer 0 gives -0.5, which goes to the even 0 and not to -1.
    const std::string text = std::to_string(RoundHalfEven(timer / 10.3 - 0.5)) + " ";
    const bool flash = timer < 100 && Mod(timer, 4) == 0;
    DrawTextProc(world, text, flash ? Rgb(255, 255, 255) : Rgb(255, 0, 255), Rgb(255, 0, 0), 240, 360);
  }
}

void DrawRadarProc(World& world) {
  if (world.sceneNo != 20 || world.sceneCardTimer != 160) return;
  const ActorRecord& boss = world.entities[35];
  // At exactly 0 hit points the display still stays; it goes once the value is negative.
  if (boss.hitPoints < 0) return;
  if (!(world.showFps || world.finalIntroTimer < world.finalIntroLength)) return;

  const Single sx = ScreenX(world, boss.x), sy = ScreenY(world, boss.y);
  // The radar appears when the boss is off to the left, the right or above. A boss below the
  // screen does not bring it up, and the hit points at the end are shown in either case.
  if (sx < 0 || sx > world.screenWidth || sy < 0) {
    // The frame, in two mirrored halves around the radar screen.
    BuildMaskPairProc(world, 56, 48, Pic(Img::img_velmor, 1), Pic(Img::img_velmor, 0), false, false, 2);
    MaskBlitProc(world, 2215, 700, 0, 0, 56, 48, 0, 0, 2);
    // Both halves are built in pair 2, so the first must be on the screen before this build
    // replaces it.
    BuildMaskPairProc(world, 56, 48, Pic(Img::img_velmor, 2), Pic(Img::img_velmor, 0), true, false, 2);
    MaskBlitProc(world, 3900, 700, 0, 0, 56, 48, 0, 0, 2);

    DrawRadarDotsProc(world);

    // The pointer toward the boss while it is coming in or on the hero's floor.
    if (world.finalIntroTimer < world.finalIntroLength || boss.floorY == world.heroFloorY) {
      const Single half = world.screenWidth / 2;
      // The arrow needs a boss more than half a screen away sideways. On a screen 8000 wide, a
      // boss at 1000 is pointed to once the hero is beyond 5000; a boss straight above gets no
      // arrow.
      if (world.heroX > boss.x + half) {
        DrawPicProc(world, Pic(Img::img_arrow, 0), 3900, 2200, true);
      } else if (world.heroX < boss.x - half) {
        DrawPicProc(world, Pic(Img::img_arrow, 0), 3900, 2200, false);
      }
    }
  }
  DrawTextProc(world, std::to_string(boss.hitPoints) + " ", Rgb(255, 155, 59), Rgb(0, 0, 0), 240, 380);
}
