// The cheat shop: help bought with score.
#pragma once

#include "core/world.h"

// Sets the labels and the enabled buttons from the state.
void RefreshShopProc(World& world);
// A click on shop button index.
void ShopButtonProc(World& world, Integer index);
