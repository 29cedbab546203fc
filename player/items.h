// Items and pickups: the falling jewel, the items that knocked-out actors
// drop, and the early bonus stage's jewel field.
#pragma once

#include "base/world.h"

// The img_syr picture of each weapon kind 0..4: its item, its mark in the
// status line and its button in the cheat shop.
inline constexpr int kWeaponPicture[5] = {1, 6, 3, 10, 9};

// One frame of the jewel bonus stage after scenes 1 to 10 (layer switch 0).
void JewelStageProc(World& world);

// The falling jewel and the dropped items: moved, drawn and picked up
// (layer switch 7).
void ItemsProc(World& world);
