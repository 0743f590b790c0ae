// PC keyboard codes of the window front end's keys, kept apart from SDL's types so that
// the table can be tested without opening SDL.
#pragma once
#include <cstdint>

// The set 1 make code of the key with SDL scan code `sdl_scancode` (SDL_Scancode's value,
// the USB usage number); 0 for keys the PC keyboard lacks.
uint8_t sdl_scancode_to_pc(int sdl_scancode);
