// to be written
#include "render/effects.h"
