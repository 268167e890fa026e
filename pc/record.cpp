// The session's recording, replay and frame watch, driven from the device
// entries (input arriving) and from the machine (power, polls, idle, exit).
#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/machine_state.h"
#include "pc/memory.h"
#include "pc/record.h"
#include "pc/record_hooks.h"

namespace vyx::pc {

namespace {

constexpr uint8_t SFT_CONSOLE = 1;

struct Armed {
    bool record = false;
    std::function<void(std::string_view)> sink;
    std::string program;
    std::optional<Recording> replay;
    std::function<void(uint64_t)> frame;
    std::function<void()> frames_done;
    uint64_t frame_period = 0;
};

struct Session {
    // Recording.
    bool recording = false;
    std::function<void(std::string_view)> sink;
    bool end_written = false;
    // Replay: the events pushed into the PC at their times, and the
    // standard input bytes that the program pulls when it reads.
    bool replaying = false;
    std::deque<InputEvent> pushed;
    std::deque<InputEvent> pulled;
    bool delivering = false;
    int recorded_end = -1;            // the status on the recording's end line, -1 none
    bool taken_over = false;          // the host's input reached the PC after the replay
    int exit_status = -1;             // the program's, when it ended by exit
    // The program's polls since power-on, and whether the poll under way
    // has waited (idled).
    uint64_t polls = 0;
    uint64_t last_wait_poll = 0;   // the last poll that waited
    unsigned wait_kinds = 0;       // what the poll under way waited for (0: it did not)
    // Frames.
    std::function<void(uint64_t)> frame;
    std::function<void()> frames_done;
    uint64_t frame_period = 0;
    uint64_t frame_due = 0;
    uint64_t frame_generation = 0;
};

Armed armed;
Session session;
std::string divergence;  // the last replay's, from its power-off on

bool pulled_by_program(InputKind k) { return k == InputKind::STDIN_BYTE || k == InputKind::STDIN_END; }

void write_line(const std::string& line) {
    if (session.recording && session.sink) session.sink(line);
}

// ---------------------------------------------------------------- replay

// One replayed event reaches the PC through the entry a host would use.
void deliver(const InputEvent& e) {
    session.delivering = true;
    switch (e.kind) {
        case InputKind::KEY:
            // A full buffer drops the keystroke here as it did not in the
            // recording; the program then sees what it would have seen.
            key_press(static_cast<uint16_t>(e.a));
            break;
        case InputKind::MOUSE_CELL: mouse_move_cell(e.a, e.b); break;
        case InputKind::MOUSE_MOVE: mouse_move(e.a, e.b); break;
        case InputKind::PRESS: mouse_button(e.a, true); break;
        case InputKind::RELEASE: mouse_button(e.a, false); break;
        case InputKind::STOP:
            session.delivering = false;
            stop_program(e.a);
            break;
        case InputKind::STDIN_BYTE:
        case InputKind::STDIN_END:
        case InputKind::END: break;
    }
    session.delivering = false;
}

constexpr unsigned INPUT_POLLS = POLL_KEYBOARD | POLL_MOUSE;
// An event whose moment the replay does not come to (its program took
// another way) arrives this long after its time, wherever the program is.
constexpr uint64_t LATEST_NS = NS_PER_SECOND;

// Due at the end of the poll under way (see Moment).
bool due(const InputEvent& e) {
    const uint64_t now = now_ns();
    if (now >= e.at_ns + LATEST_NS) return true;
    switch (e.moment) {
        case Moment::ANY: return now >= e.at_ns;
        case Moment::INPUT: return (session.wait_kinds & INPUT_POLLS) != 0 && now >= e.at_ns;
        case Moment::CLOCK: return session.wait_kinds != 0 && now >= e.at_ns;
        case Moment::BUSY: return session.polls - session.last_wait_poll >= e.busy_polls;
    }
    return true;
}

void deliver_due() {
    while (session.replaying && !session.pushed.empty() && due(session.pushed.front())) {
        InputEvent e = session.pushed.front();
        session.pushed.pop_front();
        // The program got here sooner than in the recording: its clock
        // moves on to where the recording's was.
        while (now_ns() < e.at_ns) host().idle(e.at_ns, 0);
        deliver(e);
    }
}

// Standard input during a replay: the recorded bytes, each when the program
// got it in the recording (a read from a pipe may have waited for it), with
// the events due meanwhile delivered as they were.
int replayed_stdin_byte() {
    if (session.pulled.empty()) return -1;
    InputEvent e = session.pulled.front();
    session.pulled.pop_front();
    while (now_ns() < e.at_ns) {
        uint64_t until = e.at_ns;
        if (!session.pushed.empty()) until = std::min(until, session.pushed.front().at_ns);
        if (until > now_ns()) host().idle(until, 0);
        deliver_due();
    }
    return e.kind == InputKind::STDIN_BYTE ? e.a : -1;
}

void start_replay(Recording rec) {
    session.replaying = true;
    session.pushed.clear();
    session.pulled.clear();
    for (const InputEvent& e : rec.events) {
        if (e.kind == InputKind::END) {
            session.recorded_end = e.a;
            continue;
        }
        (pulled_by_program(e.kind) ? session.pulled : session.pushed).push_back(e);
    }
    // The program's standard input is what it was in the recording, not
    // what this run was given.
    if (rec.stdin_redirected) stdin_redirect([] { return replayed_stdin_byte(); });
    else stdin_from_console();
}

bool stdin_is_redirected() { return peekb({PSP_SEGMENT, psp::JOB_FILE_TABLE}) != SFT_CONSOLE; }

// ---------------------------------------------------------------- frames

// Whether the screen may have changed since the last frame. Reading the
// generation through video_generation() would count as activity and change
// how the program idles; a capture must not change the run it captures.
bool screen_changed() {
    Machine& m = machine();
    sync_direct_video(m);
    return m.video_dirty || m.video_generation != session.frame_generation;
}

void take_frame() {
    Machine& m = machine();
    uint64_t now = now_ns();
    session.frame_generation = m.video_generation + (m.video_dirty ? 1 : 0);
    session.frame_due = now + session.frame_period;
    session.frame(now);
}

}  // namespace

// ---------------------------------------------------------------- arming

void record_next_session(std::function<void(std::string_view)> sink, std::string program) {
    armed.record = true;
    armed.sink = std::move(sink);
    armed.program = std::move(program);
}

void replay_next_session(Recording recording) { armed.replay = std::move(recording); }

void watch_frames_next_session(std::function<void(uint64_t)> frame, uint64_t period_ns,
                               std::function<void()> finished) {
    armed.frame = std::move(frame);
    armed.frame_period = period_ns;
    armed.frames_done = std::move(finished);
}

bool replaying() { return session.replaying && !session.pushed.empty(); }
size_t replay_events_left() { return session.replaying ? session.pushed.size() + session.pulled.size() : 0; }

// ---------------------------------------------------------------- hooks

bool host_input_admitted() {
    if (!session.replaying || session.delivering) return true;
    if (!session.pushed.empty()) return false;
    session.taken_over = true;
    return true;
}

std::string replay_divergence() { return divergence; }

void note_input(InputKind kind, int a, int b) {
    if (!session.recording || session.end_written) return;
    InputEvent e{now_ns(), kind, a, b};
    if (session.wait_kinds != 0) {  // in the poll's wait, or at its end
        e.moment = (session.wait_kinds & INPUT_POLLS) != 0 ? Moment::INPUT : Moment::CLOCK;
    } else {
        e.moment = Moment::BUSY;
        e.busy_polls = session.polls - session.last_wait_poll;
    }
    if (kind == InputKind::END) session.end_written = true;
    write_line(format_event(e));
}

void session_powered_on() {
    Armed a = std::move(armed);
    armed = {};
    session = {};
    divergence.clear();
    if (a.replay) start_replay(std::move(*a.replay));
    if (a.record) {
        session.recording = true;
        session.sink = std::move(a.sink);
        Recording header;
        header.machine = config();
        // Where standard output went, as the host attached it: a replay
        // shows the program's output where the session showed it.
        header.machine.stdout_console = stdout_is_console() ? 1 : 0;
        header.stdin_redirected = stdin_is_redirected();
        header.program = std::move(a.program);
        write_line(format_header(header));
    }
    if (a.frame) {
        session.frame = std::move(a.frame);
        session.frames_done = std::move(a.frames_done);
        session.frame_period = a.frame_period;
        // The first frame is the screen as power-on left it.
        take_frame();
    }
}

void session_after_poll() {
    if (session.replaying) deliver_due();
    if (session.wait_kinds != 0) session.last_wait_poll = session.polls;
    session.wait_kinds = 0;
}

uint64_t session_next_input_ns(unsigned waiting) {
    if (!session.replaying || session.pushed.empty()) return NEVER;
    const InputEvent& e = session.pushed.front();
    // A wait ends when an event that it can take is due: a wait for the
    // clock is not cut short by input that came while the program waited
    // for input, as it was not in the recording.
    switch (e.moment) {
        case Moment::ANY:
        case Moment::CLOCK: return e.at_ns;
        case Moment::INPUT: return (waiting & INPUT_POLLS) != 0 ? e.at_ns : e.at_ns + LATEST_NS;
        case Moment::BUSY: return e.at_ns + LATEST_NS;
    }
    return NEVER;
}

void session_before_idle(unsigned waiting) {
    session.wait_kinds = waiting != 0 ? waiting : POLL_TICKS;
    if (session.frame && screen_changed()) take_frame();
}

void session_poll_started() {
    ++session.polls;
    if (session.frame && now_ns() >= session.frame_due && screen_changed()) take_frame();
}

void session_exit(int status) {
    note_input(InputKind::END, status);
    session.exit_status = status;
}

namespace {

// What a replay that ends now did otherwise than its recording.
std::string describe_divergence() {
    if (session.taken_over) return {};
    std::string out;
    const size_t left = session.pushed.size() + session.pulled.size();
    if (left > 0)
        out += "the replay ended with " + std::to_string(left) + " of the recording's events not delivered\n";
    const int recorded = session.recorded_end;
    if (recorded >= 0 && session.exit_status >= 0 && recorded != session.exit_status)
        out += "the replay ended with status " + std::to_string(session.exit_status) +
               ", the recording with status " + std::to_string(recorded) + "\n";
    return out;
}

}  // namespace

void session_powered_off() {
    note_input(InputKind::END, -1);
    if (session.replaying) divergence = describe_divergence();
    session.recording = false;
    session.sink = nullptr;
    session.replaying = false;
    session.pushed.clear();
    session.pulled.clear();
    if (session.frame) {
        if (screen_changed()) take_frame();
        auto done = std::move(session.frames_done);
        session.frame = nullptr;
        session.frames_done = nullptr;
        if (done) done();
    }
}

}  // namespace vyx::pc

namespace vyx::pc {

[[noreturn]] void stop_program(int signal) {
    note_input(InputKind::STOP, signal);
    program_exit(128 + signal);
}

}  // namespace vyx::pc
