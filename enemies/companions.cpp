// The companions Gorr and Pixa. (being written).
#include "enemies/companions.h"

void GorrProc(World&) {}
void PixaProc(World&) {}
