// The files a session reads and writes by the settings: a recording it
// replays (VYX_REPLAY), the recording of its input (VYX_RECORD) and the log
// of the screens it shows (VYX_FRAMES).
#include "host/session_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/frame_log.h"
#include "host/settings.h"
#include "pc/printable.h"
#include "pc/record.h"
#include "pc/safe_file.h"

namespace vyx::host {

namespace {

using namespace pc;
using settings::shown;
using settings::value;

bool replay_requested = false;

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
    if (auto sink = session_file(settings::FRAMES, path)) log_frames_next_session(std::move(sink));
}

}  // namespace

void start_session_files(pc::Config& config) {
    read_replay_setting(config);
    read_record_setting();
    read_frames_setting();
}

bool replaying() { return replay_requested; }

}  // namespace vyx::host
