// to be written
#include "enemies/enemy_behaviours.h"
