// The web host: the emulated PC in a page, drawn by the renderer into a
// canvas as the card draws it (its font, palette, blink and cursor), scaled
// by whole factors of the screen's own pixels. The page's key events become
// the PC keyboard's keystrokes by key position (host/pc_keyboard.h), its
// pointer the mouse driver's, and time is the page's monotonic clock.
//
// Waiting: the program runs on the page's main thread, built with Asyncify,
// so that the host's idle() can give the thread back to the browser and be
// resumed later as if it had blocked: it awaits a promise that the next
// input event or the wait's deadline resolves. While the program waits with
// nothing to draw, nothing runs at all. A program busy for long without
// idling gives the thread back for a moment once a frame (on_poll, look),
// so the page is drawn and its input taken meanwhile.
//
// The page (host/web/page/vyx_page.js) queues its events and wakes the
// wait; the host takes them at its polls and idle points, never from inside
// an event handler, so input reaches the PC only where the other hosts
// deliver theirs.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "host/held_input.h"
#include "host/pc_keyboard.h"
#include "host/machine_settings.h"
#include "host/settings.h"
#include "host/window/layout.h"
#include "pc/cp437.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "pc/video_bios.h"
#include "render/render.h"
#include "render/screen_change.h"

// ---------------------------------------------------------------- the page's side

// Waits for the page's next event, or `ms` milliseconds (0: only lets the
// browser run its queued work; negative: no time limit).
EM_ASYNC_JS(void, vyx_page_wait, (double ms), { await Module.vyxPage.wait(ms); });

// The next queued event into out[0..7]; false when there is none.
EM_JS(int, vyx_page_next_event, (int* out), {
    const e = Module.vyxPage.nextEvent();
    if (!e) return 0;
    for (let i = 0; i < 8; i++) HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
});

// Shows an RGBA image of w x h pixels at css_w x css_h CSS pixels.
EM_JS(void, vyx_page_show, (const uint8_t* rgba, int w, int h, double css_w, double css_h), {
    Module.vyxPage.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, css_w, css_h);
});

// The room the picture has, in device pixels, and the device pixels per CSS pixel.
EM_JS(void, vyx_page_room, (int* out, double* ratio), {
    const r = Module.vyxPage.room();
    HEAP32[out >> 2] = r[0];
    HEAP32[(out >> 2) + 1] = r[1];
    HEAPF64[ratio >> 3] = r[2];
});

EM_JS(void, vyx_page_pointer_hidden, (int hidden), { Module.vyxPage.pointerHidden(!!hidden); });

// What the program wrote to the console and still shows, given back with
// the screen at the end, for the page to show below the picture.
EM_JS(void, vyx_page_console_text, (const char* utf8), { Module.vyxPage.consoleText(UTF8ToString(utf8)); });



namespace vyx::host {

// Set while the page has called into the program (its standard output, say):
// the host then never gives the thread back, which only works from the
// program's own run.
bool in_page_call = false;

namespace {

// ---------------------------------------------------------------- what the card shows

using render::blinks;
using render::next_phase_change;
using render::same_phases;
using render::same_screen;

// Console text (code page 437, CR LF line ends) as the page shows it: UTF-8
// with LF line ends; other control bytes as the card's glyphs for them,
// except the bell and backspace, which a console acts on.
std::string shown_text(const std::string& console) {
    std::string out;
    for (char ch : console) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0 || b == '\r' || b == 7 || b == 8) continue;
        const char32_t c = b == '\n' || b == '\t' ? char32_t(b) : pc::cp437_to_unicode(b);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The page's event records, as vyx_page.js queues them.
enum EventKind {
    EVENT_KEY_DOWN = 1,  // key position, modifiers (key_mod bits), repeat
    EVENT_KEY_UP = 2,    // key position, modifiers
    EVENT_POINTER = 3,   // button (-1 a move, 0 left, 1 right, 2 middle), down, x, y, w, h, over:
                         //   the point and the picture's size in CSS pixels, and whether
                         //   the pointer is over the picture
    EVENT_RESIZE = 4,    // the room or the zoom changed
    EVENT_BLUR = 5,      // the page lost the keyboard
};

constexpr uint64_t MS = 1'000'000;
// A busy program gives the page its thread back this often at least.
constexpr uint64_t BUSY_SLICE_NS = 16 * MS;

class WebHost : public pc::Host {
  public:
    // The picture's shape and scale are the window host's settings; the
    // page's address sets them (?aspect=4:3&scale=2).
    WebHost() : origin_ms_(emscripten_get_now()) {
        if (settings::word(settings::WINDOW_ASPECT) == "square") aspect_ = Aspect::SQUARE;
        requested_scale_ = settings::whole(settings::WINDOW_SCALE, 1, 16, "fitting the page");
    }

    uint64_t now_ns() override {
        const double ms = emscripten_get_now() - origin_ms_;
        const auto ns = static_cast<uint64_t>(std::max(0.0, ms) * 1e6);
        // Never back, whatever the page's clock does.
        last_now_ = std::max(last_now_, ns);
        return last_now_;
    }

    void powered_on() override {
        // Standard output is the console, on the emulated screen, as under
        // DOS; there is no standard input other than the keyboard.
        pc::stdout_to_console();
        pc::capture_program_stdout(true);
        shown_ = render::Screen{};
        layout_dirty_ = true;
        last_yield_ = now_ns();
        draw(now_ns(), true);
    }

    void on_poll() override {
        const uint64_t now = now_ns();
        if (now >= next_frame_) frame(now);
        busy_yield(now);
    }

    void look() override {
        const uint64_t now = now_ns();
        if (now >= next_frame_) frame(now);
        busy_yield(now);
    }

    void present() override { draw(now_ns(), false); }

    void idle(uint64_t deadline_ns, unsigned waiting) override;

    [[noreturn]] void exit(int status) override { std::exit(status); }

    void shutdown() override {
        vyx_page_console_text(shown_text(pc::console_since_clear()).c_str());
    }

  private:
    using MouseEvent = PointerEvent;

    void frame(uint64_t now) {
        next_frame_ = now + pc::NS_PER_SECOND / 60;
        take_events();
        deliver_keys();
        deliver_mouse();
        draw(now, false);
    }
    // A program that has not waited for a frame's time lets the page run.
    void busy_yield(uint64_t now) {
        if (in_page_call || now - last_yield_ < BUSY_SLICE_NS) return;
        vyx_page_wait(0);
        last_yield_ = now_ns();
    }
    bool take_events();
    void handle(const int e[8]);
    bool deliver_keys() { return hand_over_keys(key_queue_); }
    bool deliver_mouse();
    void draw(uint64_t now, bool force);
    void relayout();
    void update_pointer();
    uint64_t wake_time(uint64_t deadline_ns) const {
        uint64_t wake = std::min(deadline_ns, next_blink_);
        if (!pointer_.queue.empty()) wake = std::min(wake, pointer_.press_ns + RELEASE_HOLD_NS);
        return wake;
    }
    void end_program(int status) {
        if (exiting_) return;
        exiting_ = true;
        pc::program_exit(status);
    }

    double origin_ms_;
    uint64_t last_now_ = 0;
    uint64_t next_frame_ = 0;
    uint64_t last_yield_ = 0;
    Aspect aspect_ = Aspect::CRT;
    int requested_scale_ = 0;
    bool exiting_ = false;

    render::Screen shown_;
    render::Phases shown_phases_;
    render::Image image_;
    std::vector<uint8_t> rgba_;
    bool shown_blinks_ = false;
    uint64_t next_blink_ = pc::NEVER;
    bool layout_dirty_ = true;
    double css_w_ = 0, css_h_ = 0;  // the picture's size on the page
    bool pointer_over_ = false;
    bool pointer_hidden_ = false;

    PcKeyboard keyboard_;
    std::deque<uint16_t> key_queue_;
    HeldPointer pointer_;
};

// ---------------------------------------------------------------- drawing

void WebHost::relayout() {
    int room[2] = {0, 0};
    double ratio = 1;
    vyx_page_room(room, &ratio);
    if (ratio <= 0) ratio = 1;
    const int w = std::max(image_.width, 1), h = std::max(image_.height, 1);
    // Whole factors of device pixels, so every dot of the card is the same
    // number of the screen's pixels at any zoom.
    const Factors factors = requested_scale_ > 0 ? factors_at(requested_scale_, w, h, aspect_)
                                                 : largest_factors(room[0], room[1], w, h, aspect_);
    int dw = 0, dh = 0;
    scaled_size(w, h, factors, dw, dh);
    css_w_ = dw / ratio;
    css_h_ = dh / ratio;
    layout_dirty_ = false;
}

void WebHost::draw(uint64_t now, bool force) {
    render::Screen screen = render::capture();
    const render::Phases phases = render::phases_at(now, screen.adapter);
    const bool same = same_screen(screen, shown_);
    const bool screen_blinks = same ? shown_blinks_ : blinks(screen);
    if (!force && !layout_dirty_ && same && (!screen_blinks || same_phases(phases, shown_phases_))) return;
    const int old_w = image_.width, old_h = image_.height;
    render::render(screen, phases, image_);
    shown_ = std::move(screen);
    shown_phases_ = phases;
    shown_blinks_ = screen_blinks;
    next_blink_ = shown_blinks_ ? next_phase_change(now, shown_.adapter) : pc::NEVER;
    if (image_.width != old_w || image_.height != old_h) layout_dirty_ = true;
    if (layout_dirty_) relayout();
    const size_t pixels = size_t(image_.width) * size_t(image_.height);
    rgba_.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        rgba_[i * 4] = image_.rgb[i * 3];
        rgba_[i * 4 + 1] = image_.rgb[i * 3 + 1];
        rgba_[i * 4 + 2] = image_.rgb[i * 3 + 2];
        rgba_[i * 4 + 3] = 255;
    }
    vyx_page_show(rgba_.data(), image_.width, image_.height, css_w_, css_h_);
    update_pointer();
}

// The page's pointer is hidden over the picture while the mouse driver
// draws its own cursor there, so only one shows.
void WebHost::update_pointer() {
    const bool hide = pointer_over_ && pc::mouse_installed() && pc::mouse_cursor_visible();
    if (hide == pointer_hidden_) return;
    pointer_hidden_ = hide;
    vyx_page_pointer_hidden(hide ? 1 : 0);
}

// ---------------------------------------------------------------- idle

void WebHost::idle(uint64_t deadline_ns, unsigned waiting) {
    if (in_page_call) return;
    if (waiting & pc::POLL_MOUSE) pointer_.looked_at = true;
    // Input already here (held keys the BIOS now has room for, too) ends
    // the idle point at once.
    if (take_events()) return;
    draw(now_ns(), false);
    for (;;) {
        uint64_t now = now_ns();
        if (now >= deadline_ns) break;
        if (now >= next_blink_) draw(now, false);
        const uint64_t wake = wake_time(deadline_ns);
        // Milliseconds, rounded up so the wait does not end just short.
        const double ms = wake == pc::NEVER ? -1.0 : wake > now ? double((wake - now + MS - 1) / MS) : 0.0;
        vyx_page_wait(ms);
        if (take_events() || deliver_keys() || deliver_mouse()) break;
    }
    last_yield_ = now_ns();
}

// ---------------------------------------------------------------- input

bool WebHost::take_events() {
    int e[8];
    while (vyx_page_next_event(e)) handle(e);
    const bool keys = deliver_keys();
    return deliver_mouse() || keys;
}

void WebHost::handle(const int e[8]) {
    switch (e[0]) {
        case EVENT_KEY_DOWN: {
            const PcKeystroke k = keyboard_.key_down(static_cast<unsigned>(e[1]), static_cast<unsigned>(e[2]));
            if (k.kind == PcKeystroke::Kind::BREAK) end_program(128 + 2);  // as SIGINT ends it
            if (k.kind != PcKeystroke::Kind::KEY) break;
            // A held key repeats as the keyboard's typematic does: a repeat
            // that finds the BIOS buffer full is lost, as on the PC.
            if (e[3] && (!key_queue_.empty() || pc::keys_waiting() >= 15)) break;
            if (key_queue_.size() < KEY_QUEUE_MAX) key_queue_.push_back(k.bios);
            break;
        }
        case EVENT_KEY_UP: {
            const PcKeystroke k = keyboard_.key_up(static_cast<unsigned>(e[1]), static_cast<unsigned>(e[2]));
            if (k.kind == PcKeystroke::Kind::KEY && key_queue_.size() < KEY_QUEUE_MAX) key_queue_.push_back(k.bios);
            break;
        }
        case EVENT_POINTER: {
            const Rect picture{0, 0, std::max(e[5], 1), std::max(e[6], 1)};
            pointer_over_ = e[7] != 0;
            update_pointer();
            if (!pc::mouse_installed() || shown_.display.rows <= 0) break;
            if (e[1] < -1 || e[1] > 2) break;
            MouseEvent m;
            m.on_picture = cell_under(picture, shown_.display.rows, shown_.display.cols, e[3], e[4], m.row, m.col);
            m.button = e[1];
            m.down = e[2] != 0;
            pointer_.queue.push_back(m);
            break;
        }
        case EVENT_RESIZE:
            layout_dirty_ = true;
            draw(now_ns(), true);
            break;
        case EVENT_BLUR:
            // Keys let go while the page had no keyboard never come up here:
            // an Alt-and-keypad number half typed is forgotten.
            keyboard_ = PcKeyboard{};
            pointer_over_ = false;
            update_pointer();
            break;
        default:
            break;
    }
}

bool WebHost::deliver_mouse() {
    return pointer_.hand_over([this] { return now_ns(); });
}

}  // namespace

}  // namespace vyx::host

namespace vyx::host {

// The machine the page's address describes: ?adapter=mda|cga|ega|vga|mcga,
// ?mouse=0|1 (the page copies them into VYX_ADAPTER and VYX_MOUSE).
pc::Host& web_default_host(pc::Config& config) {
    static WebHost web;
    settings::check_words();
    read_machine_settings(config);
    return web;
}

}  // namespace vyx::host

// The registration the PC powers on by (pc::register_default_host), kept in
// the link by naming it (the link option of libvyx).
extern "C" const bool vyx_default_host_registered;
extern "C" const bool vyx_default_host_registered =
    (vyx::pc::register_default_host(&vyx::host::web_default_host), true);
