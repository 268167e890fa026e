// vyx-shot: runs a program built on VYX headless, types the keys of a key
// file into it and writes the screenshots the file asks for.
//
//   vyx-shot [OPTION]... KEYFILE PROGRAM [ARGUMENT]...
//
// The key file's format is in host/shot_script.h (and docs/screenshots.md). The program
// runs with no terminal (VYX_HOST=headless), standard input empty, the
// machine chosen by --adapter; its pictures are taken by VYX_SNAPSHOT_SCRIPT.
// Every file written is named on standard output, one a line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/shot_script.h"
#include "pc/machine.h"
#include "render/screenshot.h"
#include "pc/printable.h"
#include "vyx/version.h"

namespace settings = vyx::host::settings;

// An outside value (an argument, a file's name) as a message shows it
// (pc/printable.h); the text lives to the end of the call it is used in.
#define SHOWN(value) vyx::pc::printable(value).c_str()

namespace {

constexpr const char* USAGE =
    "Usage: vyx-shot [OPTION]... KEYFILE PROGRAM [ARGUMENT]...\n"
    "Run PROGRAM (built on VYX) headless, type the keys of KEYFILE into it and\n"
    "write the screenshots KEYFILE asks for (\"shot NAME\"). Every file written\n"
    "is named on standard output, one a line.\n"
    "\n"
    "  -o, --output=DIR        where the pictures go (default: the current folder)\n"
    "  -p, --prefix=PREFIX     put before every picture's name (letters, digits, '-', '_', '.')\n"
    "  -a, --adapter=ADAPTER   mda, cga, ega, vga or mcga (default: vga)\n"
    "  -f, --formats=FORMATS   png, ans, txt, comma-separated (default: png)\n"
    "  -m, --no-mouse          no mouse driver\n"
    "  -t, --time-limit=SECONDS  end the program after this long, real time (default: 120)\n"
    "  -h, --help              show this help and end\n"
    "  -V, --version           show the version and end\n"
    "\n"
    "Exit status: 0 when every shot was taken and the program ended with 0;\n"
    "1 when a shot is missing or the program failed; 2 for a mistake in the\n"
    "options or the key file (said before the program runs).\n";

[[noreturn]] void bad_usage(const char* what = nullptr) {
    if (what != nullptr) std::fprintf(stderr, "vyx-shot: %s\n", what);
    std::fprintf(stderr, "Try 'vyx-shot --help' for more information.\n");
    std::exit(2);
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = ".", prefix, adapter = "vga", formats = "png";
    bool mouse = true;
    long limit = 120;
    static const option LONG_OPTIONS[] = {
        {"output", required_argument, nullptr, 'o'},  {"prefix", required_argument, nullptr, 'p'},
        {"adapter", required_argument, nullptr, 'a'}, {"formats", required_argument, nullptr, 'f'},
        {"no-mouse", no_argument, nullptr, 'm'},      {"time-limit", required_argument, nullptr, 't'},
        {"help", no_argument, nullptr, 'h'},          {"version", no_argument, nullptr, 'V'},
        {nullptr, 0, nullptr, 0}};
    int opt;
    // "+": the options end at KEYFILE; what follows PROGRAM is its own.
    while ((opt = getopt_long(argc, argv, "+o:p:a:f:mt:hV", LONG_OPTIONS, nullptr)) != -1) {
        switch (opt) {
            case 'o': dir = optarg; break;
            case 'p': prefix = optarg; break;
            case 'a': adapter = optarg; break;
            case 'f': formats = optarg; break;
            case 'm': mouse = false; break;
            case 't': {
                char* end = nullptr;
                errno = 0;
                limit = std::strtol(optarg, &end, 10);
                if (end == optarg || *end != 0 || errno != 0 || limit <= 0) {
                    std::fprintf(stderr, "vyx-shot: --time-limit=%s: a whole number of seconds above 0\n", SHOWN(optarg));
                    bad_usage();
                }
                break;
            }
            case 'h': std::fputs(USAGE, stdout); return 0;
            case 'V': std::printf("vyx-shot %s\n", VYX_VERSION); return 0;
            default: bad_usage();  // getopt has said what is wrong
        }
    }
    if (argc - optind < 2) bad_usage(argc == optind ? "a key file and a program are needed" : "a program is needed");
    vyx::pc::Adapter parsed;
    if (!vyx::pc::parse_adapter(adapter, parsed)) {
        std::fprintf(stderr, "vyx-shot: --adapter=%s: the adapter is mda, cga, ega, vga or mcga\n", SHOWN(adapter));
        return 2;
    }
    for (size_t start = 0; start <= formats.size();) {
        size_t end = formats.find(',', start);
        if (end == std::string::npos) end = formats.size();
        std::string f = formats.substr(start, end - start);
        if (f.empty() || f.front() == '.' || vyx::render::screenshot_format(f) == nullptr) {
            std::fprintf(stderr, "vyx-shot: --formats=%s: the formats are %s\n", SHOWN(formats),
                         vyx::render::screenshot_format_words(" and ").c_str());
            return 2;
        }
        start = end + 1;
    }

    // The key file is checked here, so a mistake is reported before the run.
    std::string keyfile = argv[optind];
    std::vector<vyx::host::ShotStep> steps;
    try {
        steps = vyx::host::read_shot_script(keyfile);
        if (!prefix.empty()) vyx::host::parse_shot_script("shot " + prefix + "x", "-p");
    } catch (const vyx::host::ShotScriptError& e) {
        std::fprintf(stderr, "vyx-shot: %s\n", e.what());
        return 2;
    }
    for (auto& step : steps) step.name = prefix + step.name;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "vyx-shot: cannot make %s: %s\n", SHOWN(dir), std::strerror(errno));
        return 1;
    }
    // Pictures of an earlier run must not pass for this one's.
    std::vector<std::string> extensions;
    for (size_t start = 0; start <= formats.size();) {
        size_t end = formats.find(',', start);
        if (end == std::string::npos) end = formats.size();
        const std::string ext = "." + formats.substr(start, end - start);
        bool seen = false;
        for (const auto& e : extensions) seen = seen || e == ext;
        if (!seen) extensions.push_back(ext);
        start = end + 1;
    }
    for (const auto& step : steps)
        if (step.kind == vyx::host::ShotStep::SHOT)
            for (const vyx::render::ScreenshotFormat& f : vyx::render::SCREENSHOT_FORMATS)
                std::remove((dir + "/" + step.name + "." + f.name).c_str());

    pid_t child = fork();
    if (child < 0) {
        std::perror("vyx-shot: fork");
        return 1;
    }
    if (child == 0) {
        setenv(settings::HOST, "headless", 1);
        setenv(settings::ADAPTER, adapter.c_str(), 1);
        setenv(settings::MOUSE, mouse ? "1" : "0", 1);
        setenv(settings::SNAPSHOT, absolute(dir).c_str(), 1);
        setenv(settings::SNAPSHOT_SCRIPT, absolute(keyfile).c_str(), 1);
        setenv(settings::SNAPSHOT_FORMATS, formats.c_str(), 1);
        setenv(settings::SNAPSHOT_PREFIX, prefix.c_str(), 1);
        // A tour shows what a person at a terminal sees: the program's
        // standard output on the screen (its end still reaches ours).
        setenv(settings::STDOUT, "console", 1);
        // No keys from standard input (the key file types them), and the
        // program's own output kept apart from the list of pictures.
        int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        dup2(2, 1);
        execvp(argv[optind + 1], argv + optind + 1);
        std::fprintf(stderr, "vyx-shot: cannot run %s: %s\n", SHOWN(argv[optind + 1]), std::strerror(errno));
        _exit(127);
    }
    // The program runs until it ends, or the time limit: a tour that does
    // not end its program must not hang a build.
    int status = 0;
    bool timed_out = false;
    for (long waited_ms = 0;; waited_ms += 10) {
        pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child || (r < 0 && errno != EINTR)) break;
        if (waited_ms >= limit * 1000 && !timed_out) {
            timed_out = true;
            kill(child, SIGTERM);
        }
        // It ends through its exit routines at its next poll; one that never
        // polls again is ended after a few seconds more.
        if (timed_out && waited_ms == limit * 1000 + 5000) kill(child, SIGKILL);
        usleep(10'000);
    }
    if (timed_out)
        std::fprintf(stderr, "vyx-shot: %s still ran after %ld s; ended it\n", SHOWN(argv[optind + 1]), limit);

    int missing = 0, taken = 0;
    for (const auto& step : steps) {
        if (step.kind != vyx::host::ShotStep::SHOT) continue;
        // Every file written, in every format asked for.
        bool all = true;
        for (const auto& ext : extensions) {
            const std::string path = dir + "/" + step.name + ext;
            if (exists(path))
                std::printf("%s\n", path.c_str());
            else
                all = false;
        }
        if (all) {
            ++taken;
        } else {
            ++missing;
            std::fprintf(stderr, "vyx-shot: %s:%d: shot %s was not taken (the program ended first)\n",
                         SHOWN(keyfile), step.line, step.name.c_str());
        }
    }
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "vyx-shot: %s ended by signal %d\n", SHOWN(argv[optind + 1]), WTERMSIG(status));
        return 1;
    }
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (code != 0) std::fprintf(stderr, "vyx-shot: %s ended with status %d\n", SHOWN(argv[optind + 1]), code);
    return missing > 0 || code != 0 ? 1 : 0;
}
