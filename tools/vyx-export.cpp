// vyx-export: a recorded session as an asciicast or an animated GIF.
//
//   vyx-export [--cast FILE] [--gif FILE] [--title TEXT] RECORDING PROGRAM [ARGUMENT...]
//   vyx-export [--cast FILE] [--gif FILE] [--title TEXT] --frames LOG
//
// The first form runs PROGRAM headless (virtual time, full speed) from the
// recording (VYX_REPLAY), logging the screens it shows (VYX_FRAMES) to a
// temporary file, then writes them; the second writes the screens of a log
// a program made itself (VYX_FRAMES=LOG), from a session in a terminal for
// instance. The program is run as given, without a shell.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/frame_log.h"
#include "render/render.h"
#include "tools/export/cast.h"
#include "tools/export/gif.h"
#include "vyx/version.h"

namespace settings = vyx::host::settings;

namespace {

using namespace vyx;

constexpr uint64_t LAST_FRAME_NS = 3 * pc::NS_PER_SECOND;

int usage() {
    std::fprintf(stderr,
                 "usage: vyx-export [--cast FILE] [--gif FILE] [--title TEXT] RECORDING PROGRAM [ARGUMENT...]\n"
                 "       vyx-export [--cast FILE] [--gif FILE] [--title TEXT] --frames LOG\n"
                 "       vyx-export --version\n");
    return 2;
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool write_file(const std::string& path, const void* data, size_t n) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(data), std::streamsize(n));
    return bool(f);
}

// Runs the program from the recording, its screens logged to `log`; the
// program's exit status (128 + signal when a signal ended it).
int run_replay(const std::string& recording, const std::string& log, char** program) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv(settings::HOST, "headless", 1);
        setenv(settings::REPLAY, recording.c_str(), 1);
        setenv(settings::FRAMES, log.c_str(), 1);
        unsetenv(settings::RECORD);
        execvp(program[0], program);
        std::fprintf(stderr, "vyx-export: cannot run %s (%s)\n", program[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vyx-export %s\n", VYX_VERSION);
        return 0;
    }
    std::string cast_path, gif_path, title, frames_path;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i += 2) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        if (option == "--cast") cast_path = argv[i + 1];
        else if (option == "--gif") gif_path = argv[i + 1];
        else if (option == "--title") title = argv[i + 1];
        else if (option == "--frames") frames_path = argv[i + 1];
        else return usage();
    }
    if (cast_path.empty() && gif_path.empty()) return usage();
    if (frames_path.empty() && argc - i < 2) return usage();
    if (!frames_path.empty() && i != argc) return usage();

    std::string log_bytes;
    if (!frames_path.empty()) {
        if (!read_file(frames_path, log_bytes)) {
            std::fprintf(stderr, "vyx-export: cannot read %s (%s)\n", frames_path.c_str(), std::strerror(errno));
            return 1;
        }
    } else {
        char log_name[] = "/tmp/vyx-export-XXXXXX";
        int fd = mkstemp(log_name);
        if (fd < 0) {
            std::fprintf(stderr, "vyx-export: cannot make a temporary file (%s)\n", std::strerror(errno));
            return 1;
        }
        close(fd);
        const std::string recording = argv[i];
        if (title.empty()) title = argv[i + 1];
        const int status = run_replay(recording, log_name, argv + i + 1);
        const bool read = read_file(log_name, log_bytes);
        unlink(log_name);
        if (status == 127 || !read || log_bytes.empty()) {
            std::fprintf(stderr, "vyx-export: the program showed nothing (exit status %d)\n", status);
            return 1;
        }
        if (status != 0) std::fprintf(stderr, "vyx-export: the program ended with status %d\n", status);
    }
    std::string error;
    auto frames = host::parse_frame_log(log_bytes, error);
    if (!frames) {
        std::fprintf(stderr, "vyx-export: %s\n", error.c_str());
        return 1;
    }
    if (!cast_path.empty()) {
        const std::string cast = tools::asciicast(*frames, title);
        if (!write_file(cast_path, cast.data(), cast.size())) {
            std::fprintf(stderr, "vyx-export: cannot write %s\n", cast_path.c_str());
            return 1;
        }
    }
    if (!gif_path.empty()) {
        try {
            const std::vector<uint8_t> gif = tools::encode_gif(tools::render_frames(*frames, LAST_FRAME_NS));
            if (!write_file(gif_path, gif.data(), gif.size())) {
                std::fprintf(stderr, "vyx-export: cannot write %s\n", gif_path.c_str());
                return 1;
            }
        } catch (const render::FontError& e) {
            std::fprintf(stderr, "vyx-export: %s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "vyx-export: %zu frames, %.1f s\n", frames->size(),
                 frames->empty() ? 0.0 : double(frames->back().at_ns - frames->front().at_ns) / 1e9);
    return 0;
}
