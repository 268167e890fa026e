// vyx-export: a recorded session as an asciicast or an animated GIF.
//
//   vyx-export [OPTION]... --cast=FILE|--gif=FILE RECORDING PROGRAM [ARGUMENT]...
//   vyx-export [OPTION]... --cast=FILE|--gif=FILE --frames=LOG
//
// The first form runs PROGRAM headless (virtual time, full speed) from the
// recording (VYX_REPLAY), logging the screens it shows (VYX_FRAMES) to a
// temporary file in a folder of its own under TMPDIR, then writes them; the
// second writes the screens of a log a program made itself (VYX_FRAMES=LOG),
// from a session in a terminal for instance. The program is run as given,
// without a shell. Every file written is named on standard output.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/frame_log.h"
#include "pc/printable.h"
#include "pc/safe_file.h"
#include "render/render.h"
#include "tools/export/cast.h"
#include "tools/export/stills.h"
#include "vyx/version.h"

namespace settings = vyx::host::settings;

namespace {

using namespace vyx;

constexpr uint64_t LAST_FRAME_NS = 3 * pc::NS_PER_SECOND;

constexpr const char* USAGE =
    "Usage: vyx-export [OPTION]... RECORDING PROGRAM [ARGUMENT]...\n"
    "  or:  vyx-export [OPTION]... --frames=LOG\n"
    "Write the screens of a session as an asciicast (--cast) or an animated GIF\n"
    "(--gif), or both: the session PROGRAM shows when it runs headless from\n"
    "RECORDING (made with VYX_RECORD), or the screens of a frame log a program\n"
    "wrote itself (VYX_FRAMES=LOG). Every file written is named on standard\n"
    "output, one a line.\n"
    "\n"
    "  -c, --cast=FILE     write an asciicast (version 2) to FILE\n"
    "  -g, --gif=FILE      write an animated GIF to FILE\n"
    "  -T, --title=TEXT    the asciicast's title (default: PROGRAM)\n"
    "  -F, --frames=LOG    take the screens from LOG instead of running a program\n"
    "  -h, --help          show this help and end\n"
    "  -V, --version       show the version and end\n"
    "\n"
    "The program's screens are logged to a temporary file in a folder of its\n"
    "own under TMPDIR (default /tmp), removed at the end.\n"
    "Exit status: 0 when every file was written; 1 when the program showed\n"
    "nothing, a file cannot be read or written; 2 for a mistake in the options.\n";

[[noreturn]] void bad_usage(const char* what = nullptr) {
    if (what != nullptr) std::fprintf(stderr, "vyx-export: %s\n", what);
    std::fprintf(stderr, "Try 'vyx-export --help' for more information.\n");
    std::exit(2);
}

// A folder of the run's own under TMPDIR (or /tmp), made with mkdtemp so no
// one else can have a file there; empty with a message when it cannot be.
std::string temporary_folder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string base = tmpdir != nullptr && *tmpdir != 0 ? tmpdir : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/vyx-export-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "vyx-export: cannot make a temporary folder in %s (%s); set TMPDIR to a folder that can hold one\n",
                     base.c_str(), std::strerror(errno));
        return "";
    }
    return name.data();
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
    std::string cast_path, gif_path, title, frames_path;
    static const option LONG_OPTIONS[] = {
        {"cast", required_argument, nullptr, 'c'},   {"gif", required_argument, nullptr, 'g'},
        {"title", required_argument, nullptr, 'T'},  {"frames", required_argument, nullptr, 'F'},
        {"help", no_argument, nullptr, 'h'},         {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0}};
    int opt;
    // "+": the options end at RECORDING; what follows PROGRAM is its own.
    while ((opt = getopt_long(argc, argv, "+c:g:T:F:hV", LONG_OPTIONS, nullptr)) != -1) {
        switch (opt) {
            case 'c': cast_path = optarg; break;
            case 'g': gif_path = optarg; break;
            case 'T': title = optarg; break;
            case 'F': frames_path = optarg; break;
            case 'h': std::fputs(USAGE, stdout); return 0;
            case 'V': std::printf("vyx-export %s\n", VYX_VERSION); return 0;
            default: bad_usage();  // getopt has said what is wrong
        }
    }
    const int i = optind;
    if (cast_path.empty() && gif_path.empty()) bad_usage("nothing to write: give --cast=FILE, --gif=FILE or both");
    if (frames_path.empty() && argc - i < 2) bad_usage("a recording and a program are needed (or --frames=LOG)");
    if (!frames_path.empty() && i != argc) bad_usage("--frames=LOG takes no recording or program");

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
        const std::string folder = temporary_folder();
        if (folder.empty()) return 1;
        const std::string temp = folder + "/frames.log";
        const std::string recording = argv[i];
        if (title.empty()) title = argv[i + 1];
        const int status = run_replay(recording, temp, argv + i + 1);
        log.f = std::fopen(temp.c_str(), "rb");
        // The folder is the run's own (mkdtemp): all of it goes, whatever
        // the program left there.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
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
        std::printf("%s\n", cast_path.c_str());
    }
    if (!gif_path.empty()) {
        if (int failed = write_gif(log.f, log_name, gif_path, totals)) return failed;
        std::printf("%s\n", gif_path.c_str());
    }
    std::fprintf(stderr, "vyx-export: %zu frames, %.1f s\n", totals.frames,
                 totals.frames == 0 ? 0.0 : double(totals.last - totals.first) / 1e9);
    return 0;
}
