// The host a program gets when it simply uses the library: the terminal host
// when there is a controlling terminal, else the window host when there is a
// display, headless otherwise, and the machine the platform settings
// describe. The settings are environment variables:
//   VYX_HOST     terminal | window | headless   (default: as above)
//   VYX_ADAPTER  mda | cga | ega | vga | mcga   (default: vga)
//   VYX_MOUSE    1 | 0   (default: 1, a mouse driver is installed)
//   VYX_RECORD   FILE    records the session's input (pc/record.h)
//   VYX_REPLAY   FILE    replays a recording: its machine, then its input
//   VYX_FRAMES   FILE    logs the screens shown, for vyx-export (host/frame_log.h)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "host/frame_log.h"
#include "host/headless.h"
#include "host/snapshot.h"
#include "host/terminal/streams.h"
#include "host/terminal/terminal.h"
#include "host/window/window.h"
#include "pc/record.h"

namespace vyx::pc {

namespace {

bool replay_requested = false;

// A program run with no terminal: virtual time, and no one to type. When it
// waits for input that can never come, it ends instead of waiting forever.
class ProgramHeadless : public host::Headless {
  public:
    void idle(uint64_t deadline_ns, unsigned waiting) override {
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
        host::Headless::idle(deadline_ns, waiting);
    }
    // Nothing shows the screen, so standard output goes to the real one.
    void powered_on() override {
        host::stdin_from_fd0_if_redirected();
        host::stdout_to_fd1();
    }
    [[noreturn]] void exit(int status) override { std::exit(status); }
};

// A setting's value as a message shows it: printable ASCII as it is, any
// other byte (an escape sequence, a line end, a bell) as \xHH, so that a
// hostile value cannot act on the terminal the message goes to.
std::string shown(const char* value) {
    std::string out;
    for (const char* p = value; *p != 0; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

const char* setting(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != 0 ? v : nullptr;
}

void read_machine_settings(Config& config) {
    if (const char* a = setting("VYX_ADAPTER")) {
        if (!parse_adapter(a, config.adapter))
            std::fprintf(stderr,
                         "vyx: VYX_ADAPTER=%s is not mda, cga, ega, vga or mcga; using vga\n",
                         shown(a).c_str());
    }
    if (const char* m = setting("VYX_MOUSE")) {
        config.mouse = std::strcmp(m, "0") != 0;
        if (config.mouse && std::strcmp(m, "1") != 0)
            std::fprintf(stderr, "vyx: VYX_MOUSE=%s is not 1 or 0; a mouse driver is installed\n",
                         shown(m).c_str());
    }
    // The terminal host reads the palette setting itself; a value it does not
    // know is said here, with the other settings, rather than passed over.
    if (const char* p = setting("VYX_PALETTE")) {
        bool known = false;
        for (const char* word : {"terminal", "256", "direct", "mono"})
            known = known || std::strcmp(p, word) == 0;
        if (!known)
            std::fprintf(stderr,
                         "vyx: VYX_PALETTE=%s is not terminal, 256, direct or mono; using the best "
                         "the terminal has\n",
                         shown(p).c_str());
    }
}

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
    const char* path = setting("VYX_REPLAY");
    if (path == nullptr) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "vyx: VYX_REPLAY=%s: cannot read it (%s)\n", shown(path).c_str(), std::strerror(errno));
        std::exit(2);
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<Recording> recording = parse_recording(text.str(), error);
    if (!recording) {
        // The message may quote the file, whatever it holds.
        std::fprintf(stderr, "vyx: VYX_REPLAY=%s: %s\n", shown(path).c_str(), shown(error.c_str()).c_str());
        std::exit(2);
    }
    config = recording->machine;
    replay_next_session(std::move(*recording));
    replay_requested = true;
    // Registered before the machine's own exit hook, so it runs after it.
    std::atexit(say_divergence);
}

// A file the session writes as it goes: created for its owner only, since a
// recording holds whatever was typed and a frame log whatever was shown.
// Null (and said) when it cannot be written.
std::function<void(std::string_view)> session_file(const char* name, const char* path) {
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "vyx: %s=%s: cannot write it (%s); not %s\n", name, shown(path).c_str(),
                     std::strerror(errno), std::strcmp(name, "VYX_RECORD") == 0 ? "recording" : "logging frames");
        return nullptr;
    }
    auto file = std::shared_ptr<int>(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    return [file](std::string_view bytes) { host::write_fully(*file, bytes.data(), bytes.size()); };
}

void read_record_setting() {
    const char* path = setting("VYX_RECORD");
    if (path == nullptr) return;
    const char* replay = setting("VYX_REPLAY");
    if (replay != nullptr && same_file(path, replay)) {
        std::fprintf(stderr, "vyx: VYX_RECORD and VYX_REPLAY name the same file; not recording\n");
        return;
    }
    if (auto sink = session_file("VYX_RECORD", path)) record_next_session(std::move(sink), program_invocation_short_name);
}

void read_frames_setting() {
    const char* path = setting("VYX_FRAMES");
    if (path == nullptr) return;
    if (auto sink = session_file("VYX_FRAMES", path)) host::log_frames_next_session(std::move(sink));
}

}  // namespace

Host& default_host(Config& config) {
    static std::unique_ptr<host::Terminal> terminal;
    static std::unique_ptr<Host> window;
    static ProgramHeadless headless;
    read_machine_settings(config);
    read_replay_setting(config);
    read_record_setting();
    read_frames_setting();
    host::start_snapshots();

    const char* choice = setting("VYX_HOST");
    bool want_window = false;
    if (choice != nullptr && std::strcmp(choice, "headless") == 0) return headless;
    if (choice != nullptr && std::strcmp(choice, "window") == 0)
        want_window = true;
    else if (choice != nullptr && std::strcmp(choice, "terminal") != 0)
        std::fprintf(stderr,
                     "vyx: VYX_HOST=%s is not terminal, window or headless; choosing by the "
                     "terminal\n",
                     shown(choice).c_str());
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

}  // namespace vyx::pc
