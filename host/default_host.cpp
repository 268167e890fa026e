// The host a program gets when it simply uses the library: the terminal host
// when there is a controlling terminal, else the window host when there is a
// display, headless otherwise, and the machine the platform settings
// describe. The settings are environment variables, all in the table of
// host/settings.cpp: VYX_HOST, and here VYX_ADAPTER, VYX_MOUSE, VYX_RECORD,
// VYX_REPLAY (pc/record.h), VYX_FRAMES (host/frame_log.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/default_host.h"
#include "host/frame_log.h"
#include "host/headless.h"
#include "host/machine_settings.h"
#include "host/settings.h"
#include "host/signals.h"
#include "host/snapshot.h"
#include "host/streams.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"
#include "pc/printable.h"
#include "pc/record.h"
#include "pc/safe_file.h"

namespace vyx::pc {

namespace {

bool replay_requested = false;

// A program run with no terminal: virtual time, and no one to type. When it
// waits for input that can never come, it ends instead of waiting forever.
class ProgramHeadless : public host::Headless {
  public:
    // An ending signal (TERM, INT, HUP ...) ends the program at its next
    // poll through its exit routines, as in the other hosts, so that a
    // recording gets its stop and end lines.
    void look() override { take_signals(); }
    void idle(uint64_t deadline_ns, unsigned waiting) override {
        take_signals();
        if (deadline_ns == NEVER && script_done() && replay_requested) {
            std::fprintf(stderr, "vyx: the recording is used up and the program waits for input (%s); ending it\n",
                         host::describe_waiting(waiting).c_str());
            program_exit(1);
        }
        if (deadline_ns == NEVER && script_done()) {
            std::fprintf(stderr,
                         "vyx: no terminal, and the program waits for input (%s); ending it\n",
                         host::describe_waiting(waiting).c_str());
            program_exit(1);
        }
        if (own_loop_waits_for_nothing(waiting)) {
            // The program's own loop polls for input that cannot come; it may
            // be watching the real clock (the C library's time), so the wait
            // is real time, up to the next tick (none while input is ahead
            // that the loop will take), and it ends after a while with
            // nothing new.
            if (now_ns() - quiet_since_ns() >= OWN_LOOP_PATIENCE_NS) {
                std::fprintf(stderr,
                             "vyx: no terminal, and the program has polled for input (%s) for %llu s "
                             "with nothing new; ending it\n",
                             host::describe_waiting(waiting).c_str(),
                             static_cast<unsigned long long>(OWN_LOOP_PATIENCE_NS / NS_PER_SECOND));
                program_exit(1);
            }
            uint64_t now = now_ns();
            if (!(waiting & WAIT_INPUT_AHEAD) && deadline_ns > now) {
                timespec pause{static_cast<time_t>((deadline_ns - now) / NS_PER_SECOND),
                               static_cast<long>((deadline_ns - now) % NS_PER_SECOND)};
                nanosleep(&pause, nullptr);
            }
        }
        host::Headless::idle(deadline_ns, waiting);
    }
    // Nothing shows the screen, so standard output goes to the real one.
    void powered_on() override {
        if (!signals_installed_) {
            signals_installed_ = true;
            host::terminal_signals::install(-1, termios{}, "");
        }
        host::stdin_from_fd0_if_redirected([this] { take_signals(); });
        host::stdout_to_fd1();
    }
    [[noreturn]] void exit(int status) override { std::exit(status); }

  private:
    void take_signals() {
        host::terminal_signals::take_resize();
        const int sig = host::terminal_signals::take_exit_signal();
        if (sig == 0 || stopping_) return;
        stopping_ = true;
        stop_program(sig);
    }
    bool signals_installed_ = false;
    bool stopping_ = false;
};

using host::settings::shown;
using host::settings::value;
namespace settings = host::settings;

bool same_file(const char* a, const char* b) {
    struct stat sa {}, sb {};
    if (std::strcmp(a, b) == 0) return true;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Where the replay parted from its recording, said once the program has
// ended and its screen is given back (at the end of the process's exit).
void say_divergence() {
    const std::string lines = replay_divergence();
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        std::fprintf(stderr, "vyx: %s\n", lines.substr(at, end - at).c_str());
        at = end + 1;
    }
}

// A replay brings its recorded machine; a file that is not a recording ends
// the program before it starts, naming the line at fault.
void read_replay_setting(Config& config) {
    const char* path = value(settings::REPLAY);
    if (path == nullptr) return;
    std::string text, why;
    if (!read_file_limited(path, RECORDING_MAX, text, why)) {
        std::fprintf(stderr, "vyx: VYX_REPLAY=%s: %s%s\n", shown(path).c_str(), why.c_str(),
                     why.compare(0, 6, "larger") == 0 ? ", the most a recording may hold" : "");
        std::exit(2);
    }
    std::string error;
    std::optional<Recording> recording = parse_recording(text, error);
    text.clear();
    text.shrink_to_fit();
    if (!recording) {
        // The message may quote the file, whatever it holds.
        std::fprintf(stderr, "vyx: VYX_REPLAY=%s: %s\n", shown(path).c_str(), shown(error).c_str());
        std::exit(2);
    }
    config = recording->machine;
    replay_next_session(std::move(*recording));
    replay_requested = true;
    // Registered before the machine's own exit hook, so it runs after it.
    std::atexit(say_divergence);
}

// A file the session writes as it goes: owner-only, since a recording
// holds whatever was typed and a frame log whatever was shown; never a link
// followed or a file written into (pc/safe_file.h). Null (and said) when it
// cannot be made. A write that fails (a full disk) is said once, when the
// program has ended and its screen is given back; the file keeps every
// event or frame written whole before it.
std::vector<std::string> write_failures;

void say_write_failures() {
    for (const std::string& line : write_failures) std::fprintf(stderr, "%s\n", line.c_str());
}

std::function<void(std::string_view)> session_file(const char* name, const char* path) {
    const bool recording = std::strcmp(name, settings::RECORD) == 0;
    auto file = std::make_shared<PieceFile>();
    std::string why;
    if (!file->open(path, OWNER_ONLY, why)) {
        std::fprintf(stderr, "vyx: %s=%s: cannot write it (%s); not %s\n", name, shown(path).c_str(),
                     why.c_str(), recording ? "recording" : "logging frames");
        return nullptr;
    }
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Registered before the machine's own exit hook, so it runs after it.
        std::atexit(say_write_failures);
    }
    std::string what = std::string("vyx: ") + name + "=" + shown(path) + ": cannot write it (";
    std::string rest = recording ? "); the recording ends with the last event written whole"
                                 : "); the log ends with the last frame written whole";
    return [file, what, rest](std::string_view bytes) {
        const bool failed_before = !file->failed().empty();
        if (file->write(bytes) || failed_before) return;
        write_failures.push_back(what + file->failed() + rest);
    };
}

void read_record_setting() {
    const char* path = value(settings::RECORD);
    if (path == nullptr) return;
    const char* replay = value(settings::REPLAY);
    if (replay != nullptr && same_file(path, replay)) {
        std::fprintf(stderr, "vyx: VYX_RECORD and VYX_REPLAY name the same file; not recording\n");
        return;
    }
    if (auto sink = session_file(settings::RECORD, path)) record_next_session(std::move(sink), program_invocation_short_name);
}

void read_frames_setting() {
    const char* path = value(settings::FRAMES);
    if (path == nullptr) return;
    if (auto sink = session_file(settings::FRAMES, path)) host::log_frames_next_session(std::move(sink));
}

Host& choose_host(Config& config) {
    static std::unique_ptr<host::Terminal> terminal;
    static std::unique_ptr<Host> window;
    static ProgramHeadless headless;
    // A refused value is said before any host takes the terminal.
    settings::check_words();
    host::read_machine_settings(config);
    read_replay_setting(config);
    read_record_setting();
    read_frames_setting();
    host::start_snapshots();

    const char* choice = value(settings::HOST);
    const std::string_view chosen = settings::word(settings::HOST);
    if (chosen == "headless") return headless;
    const bool want_window = chosen == "window";
    std::string why;
    if (want_window) {
        if (!window) window = host::open_window(why);
        if (window) return *window;
        std::fprintf(stderr, "vyx: VYX_HOST=window, but %s; running in the terminal\n",
                     shown(why.c_str()).c_str());
    }
    if (!terminal) terminal = host::Terminal::open();
    if (terminal) return *terminal;
    // With no terminal, a display shows the program in a window.
    if (choice == nullptr && host::display_named()) {
        if (!window) window = host::open_window(why);
        if (window) return *window;
    }
    if (choice != nullptr)
        std::fprintf(stderr, "vyx: no usable terminal (is TERM set?); running headless\n");
    return headless;
}

}  // namespace

}  // namespace vyx::pc

namespace vyx::host {

pc::Host& default_host(pc::Config& config) { return pc::choose_host(config); }

}  // namespace vyx::host

// The registration the PC powers on by (pc::register_default_host). Nothing
// calls it by name, so a static link keeps this object by naming the symbol
// (the link option on vyx_host_default and libvyx, and pkg-config's flags).
extern "C" const bool vyx_default_host_registered;
extern "C" const bool vyx_default_host_registered =
    (vyx::pc::register_default_host(&vyx::host::default_host), true);
