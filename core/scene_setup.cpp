// to be written
#include "core/scene_setup.h"
