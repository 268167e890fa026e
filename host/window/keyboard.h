// The window's keyboard: SDL's scancodes are the key positions and its
// modifier bits the ones the PC keyboard (host/pc_keyboard.h) takes, so the
// window host hands its key events over as they come.
#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "host/pc_keyboard.h"

namespace vyx::host {

static_assert(key_pos::A == SDL_SCANCODE_A && key_pos::DIGIT_1 == SDL_SCANCODE_1 &&
              key_pos::F1 == SDL_SCANCODE_F1 && key_pos::KP_1 == SDL_SCANCODE_KP_1 &&
              key_pos::NONUSBACKSLASH == SDL_SCANCODE_NONUSBACKSLASH &&
              key_pos::LCTRL == SDL_SCANCODE_LCTRL && key_pos::RALT == SDL_SCANCODE_RALT,
              "SDL's scancodes are the USB HID key positions");
static_assert(key_mod::LSHIFT == KMOD_LSHIFT && key_mod::RSHIFT == KMOD_RSHIFT &&
              key_mod::LCTRL == KMOD_LCTRL && key_mod::RCTRL == KMOD_RCTRL &&
              key_mod::LALT == KMOD_LALT && key_mod::RALT == KMOD_RALT &&
              key_mod::NUM == KMOD_NUM && key_mod::CAPS == KMOD_CAPS,
              "SDL's modifier bits are the PC keyboard's");

}  // namespace vyx::host
