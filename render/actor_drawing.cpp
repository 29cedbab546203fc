// to be written
#include "render/actor_drawing.h"
