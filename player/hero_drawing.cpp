// to be written
#include "player/hero_drawing.h"
