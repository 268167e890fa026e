/*
 * Starts an X server as a child process, runs test programs and command-line tools on its display,
 * and turns what the tools print into values. The server reports the display number it took
 * through a pipe, and later children get that name in DISPLAY. Window ids travel as decimal text:
 * find_window gets one from xdotool, and geometry, title, screenshot and request_close take it
 * back. Those lookups go through run, while the close request and the cursor check open an Xlib
 * connection of their own. A Server has to outlive the programs on it, since its destructor ends
 * the display.
 */
#include "tests/host/window/xvfb/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace vyx::testing::x {

namespace {

// The pointers refer into argv's own strings, so argv has to outlive the result. exec finds the
// end of the list by the final null.
std::vector<char*> c_argv(const std::vector<std::string>& argv) {
    std::vector<char*> v;
    for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// mkstemp creates the file as it fills in the X's, which claims the name; Program's child later
// opens it without O_CREAT.
std::string temp_path(const char* what) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "/tmp/vyx_x_%d_%s_XXXXXX", static_cast<int>(getpid()), what);
    int fd = mkstemp(buf);
    if (fd >= 0) ::close(fd);
    return buf;
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// ---------------------------------------------------------------- the server

Server::Server(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // pipe sets no close-on-exec flag, so this descriptor is still open in Xvfb under the same
        // number.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                         "-nolisten", "tcp", "-noreset"};
        execvp("Xvfb", c_argv(argv).data());
        _exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    // When exec fails, the child's exit closes the last write end, read returns 0 and number stays
    // empty. A reply of 99 and a newline becomes display :99.
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
        why_ = "Xvfb did not start (Debian: xvfb)";
        return;
    }
    display_ = ":" + number;
}

Server::~Server() {
    // pid_ stays -1 when no child was started, and kill(-1) would signal every process this user
    // may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// ---------------------------------------------------------------- programs

Program::Program(const Server& server, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env, const std::string& dir)
    : out_path_(temp_path("out")), err_path_(temp_path("err")) {
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        // Applied after DISPLAY, so an entry can replace it. NAME=a=b splits at the first = and
        // sets NAME to a=b; an entry without = removes that variable.
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        // A session of its own: no controlling terminal, as from a desktop.
        setsid();
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(out_path_.c_str(), O_WRONLY | O_TRUNC);
        int err = ::open(err_path_.c_str(), O_WRONLY | O_TRUNC);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // execv does not search PATH, and a relative argv[0] is resolved after the chdir, so
        // against dir. Status 126 marks a failed chdir, 127 a failed exec.
        execv(argv[0].c_str(), c_argv(argv).data());
        _exit(127);
    }
}

Program::~Program() {
    // wait(0) reaps a program that has already ended, so its process id, which the system may
    // reuse, is not signalled. SIGKILL cannot be caught, so the blocking waitpid ends.
    if (wait(0) < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::remove(out_path_.c_str());
    std::remove(err_path_.c_str());
}

int Program::wait(double seconds) {
    // A child can be reaped only once, so its status is kept for later calls.
    if (status_ >= 0 || pid_ <= 0) return status_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        // Checked after waitpid, so even wait(0) polls once.
        if (std::chrono::steady_clock::now() >= until) return -1;
        sleep_ms(20);
    }
}

std::string Program::output() const { return read_file(out_path_); }
std::string Program::errors() const { return read_file(err_path_); }

// ---------------------------------------------------------------- commands

std::string run(const Server& server, const std::vector<std::string>& argv, int* status) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        ::close(fds[0]);
        dup2(fds[1], 1);
        int null = ::open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 2);
        execvp(argv[0].c_str(), c_argv(argv).data());
        _exit(127);
    }
    ::close(fds[1]);
    // Read to the end before waitpid: a command that fills the pipe blocks until it is read, and
    // would not exit.
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    const int code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    if (status) *status = code;
    return code == 0 ? out : "";
}

bool xdotool(const Server& server, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    int status = 0;
    run(server, argv, &status);
    return status == 0;
}

std::string find_window(const Server& server, const std::string& name, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The time is checked before each search, so with seconds at 0 no search is made.
    while (std::chrono::steady_clock::now() < until) {
        std::string out = run(server, {"xdotool", "search", "--onlyvisible", "--name", name});
        // xdotool prints one id a line; when several windows match, the first is taken.
        if (!out.empty()) return out.substr(0, out.find('\n'));
        sleep_ms(50);
    }
    return "";
}

Geometry geometry(const Server& server, const std::string& window) {
    // Stays all zero when the command fails, which screenshot takes as no window.
    Geometry g;
    std::istringstream lines(run(server, {"xdotool", "getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

std::string title(const Server& server, const std::string& window) {
    std::string t = run(server, {"xdotool", "getwindowname", window});
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
}

Shot screenshot(const Server& server, const std::string& window) {
    Shot s;
    const Geometry g = geometry(server, window);
    if (g.width <= 0 || g.height <= 0) return s;
    std::string raw = run(server, {"import", "-window", window, "-depth", "8", "rgb:-"});
    // Three bytes a pixel without a header: 800 x 600 needs 1,440,000. A failed import, or a
    // window resized since geometry ran, misses the size and gives an empty Shot, so pixel() can
    // rely on width and height matching rgb.
    if (raw.size() != static_cast<size_t>(g.width) * g.height * 3) return s;
    s.width = g.width;
    s.height = g.height;
    s.rgb.assign(raw.begin(), raw.end());
    return s;
}

bool request_close(const Server& server, const std::string& window) {
    Display* d = XOpenDisplay(server.display().c_str());
    if (d == nullptr) return false;
    const Window w = std::strtoul(window.c_str(), nullptr, 10);
    XEvent e;
    // Clears the data words that are not set below, so no stack contents are sent.
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. A true result means the request was sent, not that the window closed.
    const bool sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
    XSync(d, False);
    XCloseDisplay(d);
    return sent;
}

bool pointer_shown(const Server& server) {
    Display* d = XOpenDisplay(server.display().c_str());
    if (d == nullptr) return false;
    bool shown = false;
    if (XFixesCursorImage* image = XFixesGetCursorImage(d)) {
        // Each pixel is ARGB with alpha in bits 24 to 31; the scan stops at the first one that is
        // not zero there.
        for (int i = 0; i < image->width * image->height && !shown; ++i)
            shown = (image->pixels[i] >> 24) != 0;
        XFree(image);
    }
    XCloseDisplay(d);
    return shown;
}

double cpu_seconds(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces): utime is the 14th.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the parenthesis and the space after it, so the first field read is number 3.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    // Both counts are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace vyx::testing::x
