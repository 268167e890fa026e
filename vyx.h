// The VYX library as an application includes it.
#pragma once

#include "input/keys.h"
#include "input/mouse.h"
#include "menu/menu.h"
#include "pc/crt.h"
#include "video/box.h"
#include "video/cursor.h"
#include "video/delay.h"
#include "video/qwrite.h"
#include "video/scroll.h"
#include "video/video.h"
#include "window/console.h"
#include "window/window.h"
