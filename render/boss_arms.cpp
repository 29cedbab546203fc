// The sword arms of the kelmodo bosses: motion, hits and drawing. (being written).
#include "render/boss_arms.h"

void BossArmsProc(World&, Integer, Integer) {}
Boolean ArmHitTestProc(World&, Integer, Integer, Integer, Single, Single) { return false; }
