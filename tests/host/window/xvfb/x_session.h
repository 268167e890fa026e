// A private X display for the window host's tests: an Xvfb server of its
// own (a free display number that Xvfb picks), programs started on it,
// xdotool for keys and clicks, screenshots of a window as RGB, and the
// close request a window manager sends.
#pragma once
#include <string>
#include <vector>

namespace vyx::testing::x {

class Server {
  public:
    // Starts Xvfb with one screen of `width` x `height`; ok() tells whether it runs.
    Server(int width = 1600, int height = 1000);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    std::string why() const { return why_; }

  private:
    int pid_ = -1;
    std::string display_, why_;
};

// A program on the display, its standard input /dev/null (as a desktop
// starts it), its output and errors kept in files.
class Program {
  public:
    Program(const Server& server, const std::vector<std::string>& argv,
            const std::vector<std::string>& env = {}, const std::string& dir = "");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    int pid() const { return pid_; }
    // Its exit status (128 + signal when a signal ended it), or -1 when it
    // is still running after `seconds`.
    int wait(double seconds);
    std::string output() const;
    std::string errors() const;

  private:
    int pid_ = -1;
    int status_ = -1;
    std::string out_path_, err_path_;
};

// Runs a command on the display; its standard output, "" when it failed.
std::string run(const Server& server, const std::vector<std::string>& argv, int* status = nullptr);
// xdotool with these arguments; true when it succeeded.
bool xdotool(const Server& server, const std::vector<std::string>& args);

// The window whose title contains `name`, once it is mapped ("" after `seconds`).
std::string find_window(const Server& server, const std::string& name, double seconds = 10);
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry geometry(const Server& server, const std::string& window);
std::string title(const Server& server, const std::string& window);

// The window's contents, 8-bit RGB, rows top to bottom.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    unsigned pixel(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
    }
};
Shot screenshot(const Server& server, const std::string& window);

// Asks the window to close, as a window manager's close button does
// (a WM_DELETE_WINDOW client message).
bool request_close(const Server& server, const std::string& window);

// Whether the pointer's cursor shows anything (a cursor image with a pixel
// that is not transparent), as the X server draws it now.
bool pointer_shown(const Server& server);

// Seconds of CPU (user + system) the process has used so far.
double cpu_seconds(int pid);

}  // namespace vyx::testing::x
