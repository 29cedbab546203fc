// to be written
#include "render/stage_backgrounds.h"
