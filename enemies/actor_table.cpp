// to be written
#include "enemies/actor_table.h"
