// Actor table (being written).
#include "enemies/actor_table.h"

void PlaceActorsProc(World&) {}
void StunActorProc(World&, Integer, Integer) {}
