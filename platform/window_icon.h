// The window's icon, from the desktop icon the executable carries.
#pragma once

struct SDL_Window;

// Gives the window the game's icon; does nothing when it cannot be read.
void ApplyWindowIcon(SDL_Window* window);
