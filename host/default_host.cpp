// The host a program gets when it simply uses the library: the terminal host
// when there is a controlling terminal, else the window host when there is a
// display, headless otherwise, and the machine the platform settings
// describe. Only the choice is made here (VYX_HOST, host/settings.cpp); each
// part reads its own settings: the machine (host/machine_settings.h), the
// session's files (host/session_files.h), the screenshots (host/snapshot.h),
// and each host its own.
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
#include "host/session_files.h"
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

// A program run with no terminal: virtual time, and no one to type. When it
// waits for input that can never come, it ends instead of waiting forever.
class ProgramHeadless : public host::HeadlessHost {
  public:
    // An ending signal (TERM, INT, HUP ...) ends the program at its next
    // poll through its exit routines, as in the other hosts, so that a
    // recording gets its stop and end lines.
    void look() override { take_signals(); }
    void idle(uint64_t deadline_ns, unsigned waiting) override {
        take_signals();
        if (deadline_ns == NEVER && script_done() && host::replaying()) {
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
        host::HeadlessHost::idle(deadline_ns, waiting);
    }
    // Standard output by the rule of every host (host/streams.h), so that
    // a replay, a tour of pictures and a frame log show what the terminal
    // showed: on the console it lands on the screen (and in a con_hook
    // window), the program's own C stdio too.
    void powered_on() override {
        if (!signals_installed_) {
            signals_installed_ = true;
            host::terminal_signals::install(-1, termios{}, "");
        }
        host::stdin_from_fd0_if_redirected([this] { take_signals(); });
        console_ = host::stdout_is_console_here();
        if (console_) {
            stdout_to_console();
            capture_program_stdout(true);
        } else {
            host::stdout_to_fd1();
        }
    }
    // What the program wrote to the console and still shows goes to
    // standard output at the end, as the terminal leaves it in the shell.
    void shutdown() override {
        if (!console_) return;
        const std::string& text = console_since_clear();
        host::write_fully(1, text.data(), text.size());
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
    bool console_ = false;
};

using host::settings::shown;
using host::settings::value;
namespace settings = host::settings;

Host& choose_host(Config& config) {
    static std::unique_ptr<host::Terminal> terminal;
    static std::unique_ptr<Host> window;
    static ProgramHeadless headless;
    // A refused value is said before any host takes the terminal.
    settings::check_words();
    host::read_machine_settings(config);
    host::start_session_files(config);
    host::start_snapshots();

    // The live clock is the host's time of day (whole seconds, as a
    // recording keeps it); a replay keeps its recorded one, and the headless
    // host its fixed start.
    const auto live_clock = [&config] {
        if (host::replaying()) return;
        timespec now{};
        tm local{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) return;
        const int since_midnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
        config.start_time_of_day_ns = static_cast<uint64_t>(since_midnight) * NS_PER_SECOND;
        config.start_date_s = static_cast<int64_t>(now.tv_sec) - since_midnight;
    };
    const char* choice = value(settings::HOST);
    const std::string_view chosen = settings::word(settings::HOST);
    if (chosen == "headless") return headless;
    const bool want_window = chosen == "window";
    std::string why;
    if (want_window) {
        if (!window) window = host::open_window(why);
        if (window) {
            live_clock();
            return *window;
        }
        std::fprintf(stderr, "vyx: VYX_HOST=window, but %s; running in the terminal\n",
                     shown(why.c_str()).c_str());
    }
    if (!terminal) terminal = host::Terminal::open();
    if (terminal) {
        live_clock();
        return *terminal;
    }
    // With no terminal, a display shows the program in a window.
    if (choice == nullptr && host::display_named()) {
        if (!window) window = host::open_window(why);
        if (window) {
            live_clock();
            return *window;
        }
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
