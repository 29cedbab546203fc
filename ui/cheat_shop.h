// The cheat shop: help bought with score.
#pragma once

#include <cstdint>
#include <string>

#include "base/world.h"
#include "ui/controls.h"

// Sets the labels and the enabled buttons from the state.
void RefreshShopProc(World& world);
// A click on shop button index.
void ShopButtonProc(World& world, Integer index);

// A purchase key: O, W, K, U, L or G.
void PurchaseProc(World& world, int16_t keyCode);
// Purchases are made only in play outside a bonus stage; a guarded one also
// not in scene 20 while the boss slot is still kind 0.
Boolean PurchaseAllowed(const World& world, Boolean guarded);

// The frame and its controls, when shown.
void DrawCheatShopProc(World& world);
// The shop's frame in window pixels; the shop paints every pixel of it.
ControlCanvas ShopCanvas();
// Appends what the shop's pixels depend on beyond its constant pictures.
void AppendShopKey(const World& world, std::string& key);
// A click on the shown shop; true when the shop took it.
Boolean ShopMouseDownProc(World& world, Integer button, Single xUnits, Single yUnits);
// A script's click on Command1(index), ignored when hidden or disabled.
void ShopControlClickProc(World& world, Integer index);
