// Setting the terminal up and giving it back: for every terminal type of the
// terminfo database that can show a screen, the display sends the bytes and
// sets the mode that the screen library sends and sets for a program that
// takes the terminal the usual way (newterm, then raw, noecho, nonl,
// intrflush off and keypad off; endwin at the end), so that a terminal
// sees the same session start and end whichever of the two drives it.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/signals.h"
#include "host/terminal/display.h"

// After the project's headers: curses.h defines macros of its own.
#include <curses.h>

namespace vyx::host {
namespace {

// Each step of the test ends by writing this to the terminal after the
// bytes it looks at: they are read up to it, in order, with no wait for
// quiet.
constexpr char MARK[] = "<step done>";

void mark(int slave) {
    if (write(slave, MARK, sizeof MARK - 1) != static_cast<ssize_t>(sizeof MARK - 1)) std::abort();
}

std::string read_to_mark(int master) {
    std::string got;
    char buffer[4096];
    while (got.find(MARK) == std::string::npos) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return got + "<no mark>";
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return got + "<no mark>";
        got.append(buffer, static_cast<size_t>(n));
    }
    return got.substr(0, got.find(MARK));
}

std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 27) {
            out += "\\E";
        } else if (c < 32 || c > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

struct Pty {
    int master = -1, slave = -1;
    Pty(const termios& mode, int rows, int cols) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        if (openpty(&master, &slave, nullptr, &mode, &size) != 0) master = slave = -1;
    }
    ~Pty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
};

// What the screen library does with the terminal, in a child process of
// its own: the bytes it has sent once set up, the mode it has set, and the
// bytes endwin sends.
struct Library {
    bool ran = false;
    std::string setup, end;
    termios mode{};
};

Library run_library(const std::string& type, const termios& start, int rows, int cols) {
    Library got;
    Pty pty(start, rows, cols);
    int told[2], go[2];
    if (pty.master < 0 || pipe(told) != 0) return got;
    if (pipe(go) != 0) return got;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TERM", type.c_str(), 1);
        FILE* out = fdopen(dup(pty.slave), "w");
        FILE* in = fdopen(dup(pty.slave), "r");
        SCREEN* screen = out != nullptr && in != nullptr ? newterm(nullptr, out, in) : nullptr;
        if (screen == nullptr) _exit(1);
        set_term(screen);
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, FALSE);
        std::fflush(out);
        mark(pty.slave);
        termios mode{};
        tcgetattr(pty.slave, &mode);
        if (write(told[1], &mode, sizeof mode) != sizeof mode) _exit(1);
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(1);
        endwin();
        mark(pty.slave);
        _exit(0);
    }
    if (read(told[0], &got.mode, sizeof got.mode) == sizeof got.mode) {
        got.setup = read_to_mark(pty.master);
        if (write(go[1], "x", 1) == 1) {
            got.end = read_to_mark(pty.master);
            int status = 0;
            waitpid(pid, &status, 0);
            got.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    } else {
        waitpid(pid, nullptr, 0);
    }
    for (int fd : {told[0], told[1], go[0], go[1]}) close(fd);
    return got;
}

// The display's side of the same, in this process.
struct Ours {
    bool started = false;
    std::string setup, leave, stop;
    std::string leave_at_25_rows;  // the give-back once the terminal is 25 x 80
    termios mode{};
};

Ours run_display(const std::string& type, const termios& start, int rows, int cols) {
    Ours got;
    Pty pty(start, rows, cols);
    if (pty.master < 0) return got;
    const char* was = std::getenv("TERM");
    const std::string kept = was != nullptr ? was : "";
    setenv("TERM", type.c_str(), 1);
    {
        Display display;
        got.started = display.start(pty.slave);
        if (got.started) {
            mark(pty.slave);
            got.setup = read_to_mark(pty.master);
            tcgetattr(pty.slave, &got.mode);
            got.leave = display.leave_bytes();
            winsize smaller{25, 80, 0, 0};
            ioctl(pty.master, TIOCSWINSZ, &smaller);
            display.resize();
            got.leave_at_25_rows = display.leave_bytes();
            display.stop();
            mark(pty.slave);
            got.stop = read_to_mark(pty.master);
        }
    }
    if (was != nullptr)
        setenv("TERM", kept.c_str(), 1);
    else
        unsetenv("TERM");
    return got;
}

std::vector<std::string> terminal_types() {
    std::set<std::string> types;
    for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        DIR* top = opendir(folder);
        if (top == nullptr) continue;
        while (dirent* letter = readdir(top)) {
            if (letter->d_name[0] == '.') continue;
            const std::string sub = std::string(folder) + "/" + letter->d_name;
            DIR* inner = opendir(sub.c_str());
            if (inner == nullptr) continue;
            while (dirent* entry = readdir(inner))
                if (entry->d_name[0] != '.') types.insert(entry->d_name);
            closedir(inner);
        }
        closedir(top);
    }
    return {types.begin(), types.end()};
}

std::string mode_text(const termios& t) {
    char text[160];
    std::snprintf(text, sizeof text, "iflag %o oflag %o cflag %o lflag %o min %d time %d",
                  t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, t.c_cc[VMIN], t.c_cc[VTIME]);
    return text;
}

TEST(TerminalSetUp, TheBytesAndTheModeAreTheScreenLibrarysForEveryTerminalType) {
    // A fresh pseudo-terminal's mode, as a shell leaves it.
    termios usual{};
    {
        int m = -1, s = -1;
        ASSERT_EQ(openpty(&m, &s, nullptr, nullptr, nullptr), 0);
        tcgetattr(s, &usual);
        close(m);
        close(s);
    }
    // Each input, output and local mode the program's mode changes, set
    // beforehand too, and a mode already half raw.
    termios odd = usual;
    odd.c_iflag |= INLCR | IGNCR | ISTRIP | BRKINT | PARMRK | IXOFF | IMAXBEL;
    odd.c_oflag |= OCRNL | ONLRET;
    odd.c_lflag |= ECHONL | TOSTOP;
    odd.c_cc[VMIN] = 5;
    odd.c_cc[VTIME] = 3;
    termios half = usual;
    half.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    half.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);

    struct Size {
        int rows, cols;
    };
    int checked = 0;
    bool xterm = false;
    for (const std::string& type : terminal_types()) {
        std::string leave_at_25_rows;
        for (const Size size : {Size{25, 80}, Size{50, 132}}) {
            SCOPED_TRACE(type + ", " + std::to_string(size.rows) + " x " +
                         std::to_string(size.cols));
            const Ours ours = run_display(type, usual, size.rows, size.cols);
            if (!ours.started) continue;  // no cursor addressing: not driven
            const Library library = run_library(type, usual, size.rows, size.cols);
            ASSERT_TRUE(library.ran);
            // The library may hold its set-up back until endwin: what the
            // terminal sees in all is the same, and what the library sends at
            // once the display sends at once.
            EXPECT_EQ(shown(ours.setup + ours.leave), shown(library.setup + library.end));
            if (!library.setup.empty()) {
                EXPECT_EQ(shown(ours.setup), shown(library.setup));
            }
            // The display's way out ends with the give-back (the terminal is
            // 25 x 80 by then).
            const std::string& last = ours.leave_at_25_rows;
            ASSERT_GE(ours.stop.size(), last.size());
            EXPECT_EQ(shown(ours.stop.substr(ours.stop.size() - last.size())), shown(last));
            EXPECT_EQ(mode_text(ours.mode), mode_text(library.mode));
            // After a size change the give-back is the new size's.
            if (size.rows == 25) {
                leave_at_25_rows = ours.leave;
            } else {
                EXPECT_EQ(shown(ours.leave_at_25_rows), shown(leave_at_25_rows));
            }
            if (size.rows == 25) {
                for (const termios& start : {odd, half}) {
                    EXPECT_EQ(mode_text(run_display(type, start, 25, 80).mode),
                              mode_text(run_library(type, start, 25, 80).mode));
                }
            }
            ++checked;
            xterm = xterm || type == "xterm-256color";
        }
    }
    // The database at hand has the usual types: the comparison ran.
    EXPECT_TRUE(xterm) << "the terminfo database has no xterm-256color";
    EXPECT_GT(checked, 0);
}

// A stop for job control: taken over the default action only. A program's
// own stop handler still runs on a stop, and whatever the program had is
// what it has again once the host lets the signals go.
volatile sig_atomic_t own_stops = 0;
void own_stop(int) { own_stops = own_stops + 1; }

TEST(TerminalSetUp, StopsAreTakenOverTheDefaultOnlyAndGivenBack) {
    struct Case {
        const char* name;
        void (*handler)(int);
        bool taken;  // the host's handler is in place while it runs
    };
    const Case cases[] = {
        {"the default stop", SIG_DFL, true},
        {"the program's own handler", own_stop, true},
        {"stops ignored", SIG_IGN, false},
    };
    struct sigaction before {};
    sigaction(SIGTSTP, nullptr, &before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signal(SIGTSTP, c.handler);
        terminal_signals::install(-1, termios{}, "", terminal_signals::Watch::LATER);
        terminal_signals::take_stops("leave", "enter");
        struct sigaction now {};
        sigaction(SIGTSTP, nullptr, &now);
        if (c.taken) {
            EXPECT_NE(now.sa_handler, c.handler);
            EXPECT_NE(now.sa_handler, SIG_DFL);
        } else {
            EXPECT_EQ(now.sa_handler, SIG_IGN);
        }
        if (c.handler == own_stop) {
            own_stops = 0;
            raise(SIGTSTP);
            EXPECT_EQ(own_stops, 1);
        }
        terminal_signals::uninstall();
        sigaction(SIGTSTP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, c.handler);
    }
    sigaction(SIGTSTP, &before, nullptr);
}

}  // namespace
}  // namespace vyx::host
