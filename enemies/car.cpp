// The car the hero can ride. (being written).
#include "enemies/car.h"

void CarProc(World&) {}
