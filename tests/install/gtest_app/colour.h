// The application under test: asks for a colour in a popup menu.
#pragma once

// The hotkey of the colour chosen ('R', 'G' or 'B'), or 0 on Esc.
int choose_colour();
