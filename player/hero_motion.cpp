// to be written
#include "player/hero_motion.h"
