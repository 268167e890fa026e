// The video-memory primitives: every direct write of the library into video
// memory goes through one of them. They take ready far addresses, check no
// coordinates, and wait for vertical retrace when video.snow is 1.
#pragma once
#include <cstdint>

#include "pc/memory.h"
#include "video/video.h"

namespace vyx {

void vm_cell(pc::FarPtr dst, cell value);
// Writes the string in the attribute (high byte of attr_word); cells written.
int vm_puts(pc::FarPtr dst, const char* s, uint16_t attr_word);
void vm_vputs(pc::FarPtr dst, const char* s, uint16_t attr_word);
int vm_save(int rows, int width, pc::FarPtr screen, cell* buffer);
int vm_restore(int rows, int width, pc::FarPtr screen, const cell* buffer);
int vm_fill(int rows, int width, pc::FarPtr dst, cell value);
void vm_vfill(int count, cell value, pc::FarPtr dst);
void vm_hfill(int count, cell value, pc::FarPtr dst);
void vm_recolor(pc::FarPtr dst, int count, uint16_t attr_word);
// direction 0: rows step towards the top of the screen; otherwise the bottom.
void vm_move_rows(pc::FarPtr src, pc::FarPtr dst, int rows, int width, int direction);
void retrace_wait();

}  // namespace vyx
