// Drawing the actors of the table: ordinary sprites, the rival in the leader
// slot, the boss pictures and their blinking, and the pilot's debug box.
#pragma once

#include "base/world.h"

// Draws the slots whose isBoss equals bossPass.
void DrawActorsProc(World& world, Boolean bossPass);

// The picture of img_zenkubo (or img_tome) that shows the rival's sprite.
Integer RivalPictureFor(const World& world, const ActorRecord& rival);

// The sprite index of a level-4 boss for this frame.
Integer PickActorFrameProc(World& world, Integer slot);
