// The cheat shop: help bought with score. (being written).
#include "ui/cheat_shop.h"

void RefreshShopProc(World&) {}
void ShopButtonProc(World&, Integer) {}
