// Power-on installers of the PC's services, one per service family. Each
// resets its service's state and hooks its interrupts and ports.
#pragma once

namespace vyx::pc {

void install_video_bios();     // interrupts 10h and 11h, port 3DAh, video memory
void install_timer();          // tick count, timer channel 2, port 61h
void install_keyboard_bios();  // interrupt 16h and the keyboard ring
void install_mouse_driver();   // interrupt 33h (only when the machine has a mouse)
void install_dos();            // interrupts 21h and 29h, the console device, the command interpreter
void install_dos_streams();    // program segment prefix, standard input and output

// Hook run when a program reads the BIOS tick count (0040:006C-0070): brings
// the count up to date and counts the read as a poll.
void set_tick_read_hook(void (*hook)());

}  // namespace vyx::pc
