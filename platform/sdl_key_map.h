// SDL key codes to the virtual-key numbers the game uses.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/virtual_keys.h"

// 0 for keys the game never asks about.
inline int16_t VirtualKeyFromSdl(SDL_Keycode key) {
  // The letters are consecutive in both sets, so the offset carries over: c is 2 past a and gives
  // kA + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<int16_t>(vk::kA + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int16_t>(vk::k0 + (key - SDLK_0));
  // SDL numbers keypad 0 after keypad 9, so it falls outside this range and has its own case
  // below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<int16_t>(0x61 + (key - SDLK_KP_1));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int16_t>(vk::kF1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_KP_0:
      return 0x60;
    case SDLK_TAB:
      return vk::kTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::kReturn;
    case SDLK_ESCAPE:
      return vk::kEscape;
    case SDLK_SPACE:
      return vk::kSpace;
    case SDLK_PAGEUP:
      return vk::kPrior;
    case SDLK_PAGEDOWN:
      return vk::kNext;
    case SDLK_END:
      return vk::kEnd;
    case SDLK_HOME:
      return vk::kHome;
    case SDLK_LEFT:
      return vk::kLeft;
    case SDLK_UP:
      return vk::kUp;
    case SDLK_RIGHT:
      return vk::kRight;
    case SDLK_DOWN:
      return vk::kDown;
    // Left and right modifiers share one virtual key, so the side is lost here.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::kMenu;
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_DELETE:
      return 0x2E;
    case SDLK_INSERT:
      return 0x2D;
    case SDLK_PAUSE:
      return vk::kPause;
    default:
      return 0;
  }
}

// The usual SDL key of a virtual key the game polls or scripts press, 0 for
// the others.
inline SDL_Keycode SdlKeyFromVirtualKey(int16_t key) {
  // The reverse covers fewer keys: shift, the function keys and the keypad map to a virtual key
  // above but come back as 0.
  if (key >= vk::kA && key <= vk::kA + 25) return SDLK_a + (key - vk::kA);
  if (key >= vk::k0 && key <= vk::k0 + 9) return SDLK_0 + (key - vk::k0);
  switch (key) {
    case vk::kLeft:
      return SDLK_LEFT;
    case vk::kRight:
      return SDLK_RIGHT;
    case vk::kUp:
      return SDLK_UP;
    case vk::kDown:
      return SDLK_DOWN;
    case vk::kSpace:
      return SDLK_SPACE;
    // Two SDL keys give kReturn above; the main Enter key is the one returned, not the keypad's.
    case vk::kReturn:
      return SDLK_RETURN;
    case vk::kEscape:
      return SDLK_ESCAPE;
    case vk::kTab:
      return SDLK_TAB;
    default:
      return 0;
  }
}

inline int16_t ModifierMaskFromSdl(Uint16 mod) {
  int16_t mask = 0;
  // KMOD_SHIFT, like the other two, joins the left and right bits, so either side sets the mask.
  // The tests are independent, so Ctrl with Shift yields both bits, and lock keys add nothing.
  if (mod & KMOD_SHIFT) mask |= kShiftMask;
  if (mod & KMOD_CTRL) mask |= kCtrlMask;
  if (mod & KMOD_ALT) mask |= kAltMask;
  return mask;
}
