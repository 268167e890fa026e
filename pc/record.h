// Recording and replay of the PC's input.
//
// Every keystroke, mouse move, button press and release, every byte of a
// redirected standard input and every stop of the program by the user
// reaches the PC through the entries of pc/devices.h. A recording notes each
// of them with the PC's time since power-on; a replay delivers them again at
// those times, at the program's poll points, whatever host runs the PC. So a
// recording made in a terminal replays headless (virtual time, full speed)
// or in a terminal (real time), and reaches the same screens.
//
// The recording is a text file of lines (see docs/recording.md, "Recording and
// replay"):
//
//   vyx-recording 1
//   adapter vga
//   mouse on
//   start-mode default
//   time-of-day 08:00:00
//   stdin console
//   program vyx_demo
//   events
//   0.250000000 input key 1E61 # a
//   1.000000000 input cell 4 10
//   1.000000000 input press left
//   1.020000000 +12 release left
//   3.500000000 clock stop 2
//   3.500000000 clock end 130
//
// Lines starting with '#' and blank lines are comments; on an event line a
// word starting with '#' begins a comment that runs to the end of the line.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace vyx::pc {

// ---------------------------------------------------------------- the recording

enum class InputKind {
    KEY,         // a: the BIOS keystroke word
    MOUSE_CELL,  // a, b: the text cell row and column (0-based) the pointer moves to
    MOUSE_MOVE,  // a, b: the pointer's x and y in driver units
    PRESS,       // a: the button (0 left, 1 right, 2 middle)
    RELEASE,     // a: the button
    STDIN_BYTE,  // a: a byte the program read from its redirected standard input
    STDIN_END,   // the program found the end of its redirected standard input
    STOP,        // a: the signal with which the user stopped the program (Ctrl-C: 2)
    END,         // a: the program's exit status, or -1 when it is not known
};

// What the program was doing when an event reached the PC. A replay
// delivers each event at the same kind of moment, at or after its recorded
// time, so a program that drew and animated faster or slower than in the
// recording (a real machine against virtual time) still takes each key at
// the same point of its run:
//   INPUT  it waited for input (its wait included the keyboard or the
//          mouse): delivered at the end of a wait for input, once the
//          recorded time has come (the wait ends at that time);
//   CLOCK  it waited for the clock alone (the tick count, the timer, the
//          retrace): delivered at the end of a wait, once the time has come;
//   BUSY   it ran without waiting: delivered `busy_polls` polls after the
//          program's last wait (its looks at the keyboard, mouse, tick count
//          and timer), with the clock moved on to the recorded time if it
//          is behind;
//   ANY    not known (a recording written by hand): delivered at the first
//          poll at or after its time.
// An event whose moment never comes (the replayed program took another way)
// is delivered a second after its time, wherever the program is.
enum class Moment { ANY, INPUT, CLOCK, BUSY };

struct InputEvent {
    uint64_t at_ns = 0;  // the PC's time since power-on
    InputKind kind = InputKind::KEY;
    int a = 0, b = 0;
    Moment moment = Moment::ANY;
    uint64_t busy_polls = 0;
    bool operator==(const InputEvent&) const = default;
};

struct Recording {
    Config machine;                 // adapter, mouse, start mode, time of day
    bool stdin_redirected = false;  // standard input was a file or a pipe
    std::string program;            // the program that was recorded (for people; not checked)
    std::vector<InputEvent> events; // in time order
};

// The recording as its text file.
std::string format_recording(const Recording& r);
// The header lines (up to and including "events") and one event line.
std::string format_header(const Recording& r);
std::string format_event(const InputEvent& e);

// The largest recording a replay reads: 32 MiB. An event line takes 20 to 40
// bytes, so this is about a million events (hours of typing and pointing, or
// a megabyte of redirected input); read and parsed it costs under 100 MB.
// A larger file (or an endless one, /dev/zero) is refused, named, before
// more than this is read.
constexpr size_t RECORDING_MAX = size_t(32) << 20;

// Reads a recording. On a malformed file: nullopt, and `error` says which
// line and what is wrong with it ("line 7: unknown event 'kex'").
std::optional<Recording> parse_recording(std::string_view text, std::string& error);

// ---------------------------------------------------------------- sessions

// Records the input of the next session (from the next power-on to its
// power-off): the header at power-on, then each event as it reaches the PC,
// line by line, each line given to `sink` as soon as it is known (so a
// session that ends badly still leaves its input). `program` names the
// program in the header.
void record_next_session(std::function<void(std::string_view)> sink, std::string program = {});

// Replays a recording in the next session. The input the host delivers is
// not the PC's while the replay has events left (except a stop); once it is
// used up, the host's input reaches the PC again. Power on with
// `recording.machine` to reproduce the recorded machine.
void replay_next_session(Recording recording);

// Whether the session under way replays, and how many of its events have
// not reached the PC yet.
bool replaying();
size_t replay_events_left();

// How the last replayed session's run parted from its recording, as lines
// for its user ("" when it ended as recorded): recorded events that never
// reached the program, and an ending status other than the recorded one
// (where both are known: a program that returns from main ends with none).
// Nothing is said where the user went on by hand once the recording was
// used up. Known from the session's power-off until the next power-on.
std::string replay_divergence();

// ---------------------------------------------------------------- frames

// Called at the moments a viewer sees the screen change: at every idle
// point and at most every `period_ns` while the program is busy, whenever
// video memory or the cursor changed since the last call; and once more at
// power-off, before the exit routines run. Lasts for the next session.
void watch_frames_next_session(std::function<void(uint64_t now_ns)> frame, uint64_t period_ns,
                               std::function<void()> finished = {});

}  // namespace vyx::pc
