// The music player and the sound bank's place in the loading, on the recording platform.
#include <gtest/gtest.h>

#include "audio/music_player.h"
#include "tests/test_world.h"
