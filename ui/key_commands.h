// The operator's key commands and mouse clicks on the window.
#pragma once

#include <cstdint>

#include "base/world.h"

void KeyDownProc(World& world, int16_t keyCode, int16_t shift);
void MouseDownProc(World& world, int16_t button, int16_t shift, float xUnits, float yUnits);

// Shows a message in the message line for the given frames.
void ShowMessageProc(World& world, const std::string& text, Integer frames);
