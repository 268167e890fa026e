// Screenshots by the settings (see snapshot.h): an idle observer on the PC
// that writes pictures and, for a tour, types the tour's keys.
#include "host/snapshot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "host/settings.h"
#include "host/shot_script.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/printable.h"
#include "pc/regs.h"
#include "render/render.h"
#include "render/screenshot.h"

namespace vyx::host {

namespace {

struct Snapshots {
    std::string dir;
    std::string prefix;                // before every tour picture's name
    std::vector<std::string> formats;  // file extensions with the dot
    bool tour = false;                 // VYX_SNAPSHOT_SCRIPT given
    bool stopped = false;

    // Every changed idle point.
    render::Image last;
    int count = 0;

    // A tour.
    std::vector<ShotStep> steps;
    size_t next = 0;
    bool waiting_time = false;
    uint64_t wait_until = 0;
    int button_down = -1;            // a click's button, released at the next idle point
    uint64_t last_generation = ~0ull;  // video generation at the last idle point
    pc::FarPtr keyboard_bios{};      // the interrupt 16h handler the tap chains to
    bool tap_installed = false;
};

Snapshots& state() {
    static Snapshots s;
    return s;
}

void stop(const std::string& why) {
    std::fprintf(stderr, "vyx: screenshots stop: %s\n", pc::printable(why, 400).c_str());
    state().stopped = true;
}

void write_all(const std::string& base, const render::Screen& screen) {
    for (const std::string& ext : state().formats) render::save_screenshot(screen, base + ext);
}

// ---------------------------------------------------------------- every change

void every_change() {
    Snapshots& s = state();
    render::Screen screen = render::capture();
    render::Image image = render::render(screen);
    if (image == s.last) return;
    char name[32];
    std::snprintf(name, sizeof name, "/screen-%04d", ++s.count);
    write_all(s.dir + name, screen);
    s.last = std::move(image);
}

// ---------------------------------------------------------------- a tour

void start_wait(const ShotStep& step, uint64_t& deadline) {
    Snapshots& s = state();
    s.waiting_time = true;
    s.wait_until = pc::now_ns() + step.ns;
    deadline = std::min(deadline, s.wait_until);
}

// After a key or click, a wait that follows starts at once: the program may
// run on without ever going idle (a loop that only checks for a key).
void wait_after_input(uint64_t& deadline) {
    Snapshots& s = state();
    if (s.next < s.steps.size() && s.steps[s.next].kind == ShotStep::WAIT) start_wait(s.steps[s.next++], deadline);
}

// Takes the shots due now and gives the program the next key or click.
// Returns true when input went in; stops at a wait.
bool run_steps(uint64_t& deadline) {
    Snapshots& s = state();
    while (s.next < s.steps.size()) {
        const ShotStep& step = s.steps[s.next++];
        switch (step.kind) {
            case ShotStep::SHOT:
                write_all(s.dir + "/" + s.prefix + step.name, render::capture());
                continue;
            case ShotStep::KEY:
                pc::key_press(step.key);
                wait_after_input(deadline);
                return true;
            case ShotStep::CLICK:
                pc::mouse_move_cell(step.row - 1, step.col - 1);
                pc::mouse_button(step.button, true);
                s.button_down = step.button;
                wait_after_input(deadline);
                return true;
            case ShotStep::WAIT:
                start_wait(step, deadline);
                return false;
        }
    }
    return false;
}

// Sees every keyboard check: a wait that has run out goes on from there, so
// a loop that never goes idle (it only checks for a key) gets its key too.
void keyboard_tap(pc::Regs& r) {
    Snapshots& s = state();
    uint8_t service = r.ah();
    pc::call_far(s.keyboard_bios, r);
    if (s.stopped || !s.waiting_time || (service != 0x01 && service != 0x11)) return;
    if (pc::now_ns() < s.wait_until) return;
    s.waiting_time = false;
    uint64_t unused = pc::NEVER;
    try {
        run_steps(unused);
    } catch (const std::exception& e) {
        stop(e.what());
    }
}

bool tour(uint64_t& deadline, unsigned waiting) {
    Snapshots& s = state();
    if (!s.tap_installed) {
        s.keyboard_bios = pc::get_vector(0x16);
        pc::set_vector(0x16, pc::install_handler(&keyboard_tap));
        s.tap_installed = true;
    }
    if (s.button_down >= 0) {
        pc::mouse_button(s.button_down, false);
        s.button_down = -1;
        return true;
    }
    if (s.waiting_time) {
        if (pc::now_ns() < s.wait_until) {
            deadline = std::min(deadline, s.wait_until);
            return false;
        }
        s.waiting_time = false;
    }
    if (s.next >= s.steps.size()) return false;
    // Settled: the program waits for input and drew nothing since the last
    // idle point (one idle point alone may be a pause inside a drawing).
    uint64_t generation = pc::video_generation();
    bool settled = (waiting & (pc::POLL_KEYBOARD | pc::POLL_MOUSE)) && generation == s.last_generation;
    s.last_generation = generation;
    if (!settled) {
        // Look again soon rather than let the host wait for input forever.
        deadline = std::min(deadline, pc::now_ns() + 1'000'000);
        return false;
    }
    s.last_generation = ~0ull;
    return run_steps(deadline);
}

bool observe(uint64_t& deadline, unsigned waiting) {
    Snapshots& s = state();
    if (s.stopped) return false;
    try {
        if (s.tour) return tour(deadline, waiting);
        every_change();
    } catch (const std::exception& e) {
        stop(e.what());
    }
    return false;
}

std::vector<std::string> parse_formats(const char* list) {
    std::vector<std::string> out;
    std::string item;
    for (const char* p = list;; ++p) {
        if (*p == ',' || *p == 0) {
            if (render::screenshot_format(item) != nullptr && item.front() != '.')
                out.push_back("." + item);
            else if (!item.empty())
                settings::refuse(settings::SNAPSHOT_FORMATS, item, render::screenshot_format_words(), "left out");
            item.clear();
            if (*p == 0) break;
        } else {
            item += *p;
        }
    }
    return out;
}


}  // namespace

void start_snapshots() {
    static bool started = false;
    if (started) return;
    started = true;
    const char* dir = settings::value(settings::SNAPSHOT);
    if (dir == nullptr) return;
    Snapshots& s = state();
    s.dir = dir;
    const char* formats = settings::value(settings::SNAPSHOT_FORMATS);
    s.formats = parse_formats(formats ? formats : "png");
    if (s.formats.empty()) return;
    if (mkdir(dir, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "vyx: VYX_SNAPSHOT: cannot make %s: %s\n", pc::printable(dir).c_str(),
                     std::strerror(errno));
        return;
    }
    std::string why;
    if (!render::fonts_available(&why)) {
        std::fprintf(stderr, "vyx: VYX_SNAPSHOT is ignored: %s\n", why.c_str());
        return;
    }
    if (const char* script = settings::value(settings::SNAPSHOT_SCRIPT)) {
        try {
            s.steps = read_shot_script(script);
        } catch (const ShotScriptError& e) {
            std::fprintf(stderr, "vyx: VYX_SNAPSHOT_SCRIPT: %s\n", e.what());  // made printable where made
            return;
        }
        s.tour = true;
        if (const char* prefix = settings::value(settings::SNAPSHOT_PREFIX)) {
            try {
                parse_shot_script(std::string("shot ") + prefix + "x", "VYX_SNAPSHOT_PREFIX");
            } catch (const ShotScriptError&) {
                settings::refuse(settings::SNAPSHOT_PREFIX, prefix, "made of letters, digits, '-', '_' and '.'",
                                 "taking no pictures");
                return;
            }
            s.prefix = prefix;
        }
    }
    pc::set_idle_observer(&observe);
}

}  // namespace vyx::host
