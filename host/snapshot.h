// Screenshots a program takes because of its settings, whatever its host:
//   VYX_SNAPSHOT=DIR            pictures go to DIR (made when missing). On
//                               its own: a picture at every idle point
//                               where the screen changed, named
//                               screen-0001, screen-0002, ...
//   VYX_SNAPSHOT_FORMATS=LIST   png, ans, txt, comma-separated (default png)
//   VYX_SNAPSHOT_SCRIPT=FILE    instead, a tour: the keys, clicks and waits
//                               of FILE (host/shot_script.h) go to the
//                               program, and pictures are taken only where
//                               FILE says "shot NAME". vyx-shot sets this.
//   VYX_SNAPSHOT_PREFIX=TEXT    put before the tour's picture names
// Pictures show both blink phases "on". A failure to write says so once on
// standard error and stops the pictures; the program runs on.
#pragma once

namespace vyx::host {

// Reads the settings and, when VYX_SNAPSHOT is set, starts watching idle
// points. Called by the default host before power-on; once is enough.
void start_snapshots();

}  // namespace vyx::host
