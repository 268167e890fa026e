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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/frame_log.h"
#include "pc/printable.h"
#include "pc/safe_file.h"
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

std::string shown(const std::string& value) { return pc::printable(value); }

int fail(const std::string& message) {
    std::fprintf(stderr, "vyx-export: %s\n", message.c_str());
    return 1;
}

// A log that can be read twice (the asciicast's header needs the largest
// screen before the first frame): the file itself, or, for a pipe, a copy
// of it in a temporary file.
std::FILE* rereadable(std::FILE* in) {
    if (std::fseek(in, 0, SEEK_SET) == 0) return in;
    std::FILE* copy = std::tmpfile();
    if (copy == nullptr) return nullptr;
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, in)) > 0)
        if (std::fwrite(block, 1, n, copy) != n) {
            std::fclose(copy);
            return nullptr;
        }
    std::fclose(in);
    if (std::fseek(copy, 0, SEEK_SET) != 0) {
        std::fclose(copy);
        return nullptr;
    }
    return copy;
}

struct LogFile {
    std::FILE* f = nullptr;
    ~LogFile() {
        if (f) std::fclose(f);
    }
};

// The frames of the log, a frame at a time (an export of any length keeps
// one frame, and one or two images, in memory).
struct Totals {
    size_t frames = 0;
    uint64_t first = 0, last = 0;
};

bool for_each_frame(std::FILE* in, const std::string& name, const std::function<void(const host::Frame&)>& each,
                    Totals& totals, std::string& error) {
    if (std::fseek(in, 0, SEEK_SET) != 0) {
        error = name + ": cannot read it again";
        return false;
    }
    host::FrameLogReader reader(in);
    host::Frame f;
    totals = {};
    while (reader.next(f)) {
        if (totals.frames == 0) totals.first = f.at_ns;
        totals.last = f.at_ns;
        ++totals.frames;
        each(f);
    }
    if (!reader.error().empty()) {
        error = name + ": " + reader.error();
        return false;
    }
    return true;
}

int write_cast(std::FILE* log, const std::string& log_name, const std::string& path, const std::string& title,
               Totals& totals) {
    std::string error;
    int width = 1, height = 1;
    if (!for_each_frame(
            log, log_name,
            [&](const host::Frame& f) {
                width = std::max(width, f.display.cols);
                height = std::max(height, f.display.rows);
            },
            totals, error))
        return fail(error);
    pc::WholeFile out;
    std::string why;
    if (!out.open(path, pc::SHARED_BY_UMASK, why)) return fail("cannot write " + shown(path) + " (" + why + ")");
    tools::CastWriter cast(width, height, title);
    out.write(cast.header().data(), cast.header().size());
    if (!for_each_frame(
            log, log_name,
            [&](const host::Frame& f) {
                const std::string line = cast.frame(f);
                out.write(line.data(), line.size());
            },
            totals, error))
        return fail(error);
    if (!out.commit()) return fail("cannot write " + shown(path) + " (" + out.why() + ")");
    return 0;
}

int write_gif(std::FILE* log, const std::string& log_name, const std::string& path, Totals& totals) {
    pc::WholeFile out;
    std::string why, error;
    if (!out.open(path, pc::SHARED_BY_UMASK, why)) return fail("cannot write " + shown(path) + " (" + why + ")");
    try {
        tools::GifStream gif([&out](const std::vector<uint8_t>& bytes) { out.write(bytes.data(), bytes.size()); });
        tools::StillMaker stills([&gif](const tools::Still& s) { gif.add(s); }, LAST_FRAME_NS);
        if (!for_each_frame(
                log, log_name, [&](const host::Frame& f) { stills.add(f); }, totals, error))
            return fail(error);
        stills.finish();
        gif.finish();
        const std::vector<uint8_t> size = gif.size_patch();
        out.patch(tools::GifStream::SIZE_AT, size.data(), size.size());
    } catch (const render::FontError& e) {
        return fail(e.what());
    }
    if (!out.commit()) return fail("cannot write " + shown(path) + " (" + out.why() + ")");
    return 0;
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
        std::fprintf(stderr, "vyx-export: cannot run %s (%s)\n", pc::printable(program[0]).c_str(),
                     std::strerror(errno));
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

    LogFile log;
    std::string log_name;
    if (!frames_path.empty()) {
        log_name = shown(frames_path);
        log.f = std::fopen(frames_path.c_str(), "rb");
        if (log.f == nullptr) return fail("cannot read " + log_name + " (" + std::strerror(errno) + ")");
        // Not a log at all (an endless /dev/zero among them): refused at its first bytes.
        host::FrameLogReader probe(log.f);
        host::Frame first;
        if (!probe.next(first) && !probe.error().empty()) return fail(log_name + ": " + probe.error());
        log.f = rereadable(log.f);
        if (log.f == nullptr) return fail("cannot read " + log_name + " (" + std::strerror(errno) + ")");
    } else {
        char temp[] = "/tmp/vyx-export-XXXXXX";
        int fd = mkstemp(temp);
        if (fd < 0) return fail(std::string("cannot make a temporary file (") + std::strerror(errno) + ")");
        close(fd);
        const std::string recording = argv[i];
        if (title.empty()) title = argv[i + 1];
        const int status = run_replay(recording, temp, argv + i + 1);
        log.f = std::fopen(temp, "rb");
        unlink(temp);
        log_name = "the program's frame log";
        struct stat st {};
        if (status == 127 || log.f == nullptr || fstat(fileno(log.f), &st) != 0 || st.st_size == 0) {
            std::fprintf(stderr, "vyx-export: the program showed nothing (exit status %d)\n", status);
            return 1;
        }
        if (status != 0) std::fprintf(stderr, "vyx-export: the program ended with status %d\n", status);
    }
    Totals totals;
    if (!cast_path.empty()) {
        if (int failed = write_cast(log.f, log_name, cast_path, title, totals)) return failed;
    }
    if (!gif_path.empty()) {
        if (int failed = write_gif(log.f, log_name, gif_path, totals)) return failed;
    }
    std::fprintf(stderr, "vyx-export: %zu frames, %.1f s\n", totals.frames,
                 totals.frames == 0 ? 0.0 : double(totals.last - totals.first) / 1e9);
    return 0;
}
