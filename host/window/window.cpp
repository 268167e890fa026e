#include "host/window/window.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "host/held_input.h"
#include "host/real_clock.h"
#include "host/signals.h"
#include "host/settings.h"
#include "host/streams.h"
#include "host/window/keyboard.h"
#include "host/window/layout.h"
#include "host/window/sdl_api.h"
#include "pc/devices.h"
#include "pc/video_bios.h"
#include "render/render.h"
#include "render/screen_change.h"

namespace vyx::host {

namespace {

// ---------------------------------------------------------------- signals

// A signal that ends the program (INT from the terminal that started it,
// TERM, HUP, and the rest of the hosts' one signal table, host/signals.h)
// leaves a note there and a byte in a pipe; a small thread turns the byte
// into an SDL event, which wakes the host wherever it waits for events.
namespace signals {

int wake_pipe[2] = {-1, -1};
std::mutex sdl_lock;  // held while SDL may not take events (starting, stopping)
bool sdl_running = false;
Uint32 wake_event = 0;

void wake_thread(int read_fd) {
    char byte = 0;
    for (;;) {
        ssize_t n = ::read(read_fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::lock_guard<std::mutex> hold(sdl_lock);
        if (!sdl_running) continue;
        SDL_Event e{};
        e.type = wake_event;
        SDL_PushEvent(&e);
    }
    ::close(read_fd);
}

void install() {
    if (wake_pipe[1] >= 0) return;
    if (pipe2(wake_pipe, O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    if (wake_pipe[0] >= 0) std::thread(wake_thread, wake_pipe[0]).detach();
    // No terminal of the host's own to give back.
    terminal_signals::install(-1, termios{}, "");
    terminal_signals::set_wake(wake_pipe[1]);
}

void uninstall() {
    if (wake_pipe[1] < 0) return;
    terminal_signals::set_wake(-1);
    terminal_signals::uninstall();
    // The thread sees the end of the pipe and ends.
    ::close(wake_pipe[1]);
    wake_pipe[1] = -1;
}

int take() { return terminal_signals::take_exit_signal(); }

}  // namespace signals

// ---------------------------------------------------------------- what the card shows

using render::blinks;
using render::next_phase_change;
using render::same_phases;
using render::same_screen;

std::string program_name() {
    char buf[256] = {};
    int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        if (n > 0) {
            std::string name(buf, static_cast<size_t>(n));
            while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
            if (!name.empty()) return name;
        }
    }
    return "vyx";
}

// SDL's software drawing straight into the window, as its settings ask for
// it: the software renderer and no accelerated framebuffer under it.
bool wants_framebuffer() {
    auto is = [](const char* hint, std::initializer_list<const char*> words) {
        const char* v = SDL_GetHint(hint);
        if (v == nullptr) return false;
        for (const char* w : words)
            if (strcasecmp(v, w) == 0) return true;
        return false;
    };
    return is(SDL_HINT_RENDER_DRIVER, {"software"}) &&
           is(SDL_HINT_FRAMEBUFFER_ACCELERATION, {"0", "false"});
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// ---------------------------------------------------------------- the host

class Window : public pc::Host {
  public:
    Window() : clock_origin_(monotonic_ns()) {
        if (settings::word(settings::WINDOW_ASPECT) == "square") aspect_ = Aspect::SQUARE;
        requested_scale_ = settings::whole(settings::WINDOW_SCALE, 1, 16, "fitting the display");
    }
    ~Window() override { stop(); }

    uint64_t now_ns() override { return monotonic_ns() - clock_origin_; }

    void powered_on() override {
        if (!window_) start();
        attach_streams();
    }

    void on_poll() override {
        if (!window_) return;
        watch_process_end();
        if (terminal_signals::anything_pending()) handle_signals();
        const uint64_t now = now_ns();
        if (now >= next_frame_) frame(now);
    }

    void present() override {
        // The last look power-off takes as the process ends is not drawn: the
        // window closes at once, and what the renderer keeps per thread may
        // already be gone.
        if (!window_ || process_ending) return;
        draw(now_ns(), false);
    }

    void idle(uint64_t deadline_ns, unsigned waiting) override;

    [[noreturn]] void exit(int status) override {
        stop();
        std::exit(status);
    }

    void shutdown() override {
        if (!window_) return;
        stop();
        // What the program wrote to the console and still shows stays in
        // the terminal that started it.
        if (isatty(1)) {
            const std::string& text = pc::console_since_clear();
            write_fully(1, text.data(), text.size());
        }
    }

  private:
    using MouseEvent = PointerEvent;

    void start();
    void stop();
    void attach_streams();
    void handle_signals();
    // Registered once the program runs, so after the PC's own power-off at
    // process exit, and therefore run before it.
    static inline bool process_ending = false;
    static void watch_process_end() {
        static bool registered = false;
        if (registered) return;
        registered = true;
        std::atexit([] { process_ending = true; });
    }
    void end_program(int status) {
        if (exiting_) return;
        exiting_ = true;
        pc::program_exit(status);
    }

    // Takes every event waiting; true when input reached the PC.
    bool pump();
    void handle(const SDL_Event& e);
    bool deliver_keys();
    bool deliver_mouse();
    void frame(uint64_t now);
    // Draws when what the card shows (or the window) changed; `force` draws anyway.
    void draw(uint64_t now, bool force);
    void relayout();
    // The picture into the window's framebuffer: its changed rows, or all
    // of it and the border around it.
    void draw_direct(const render::Image& picture, bool all);
    void update_pointer();
    uint64_t wake_time(uint64_t deadline_ns) const;

    uint64_t clock_origin_;
    uint64_t frame_ns_ = pc::NS_PER_SECOND / 60;
    uint64_t next_frame_ = 0;
    Aspect aspect_ = Aspect::CRT;
    int requested_scale_ = 0;
    bool exiting_ = false;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    // Drawing straight into the window's framebuffer (SDL's software
    // drawing asked for, without an accelerated framebuffer under it): only
    // the picture's rows that changed are drawn and sent to the display,
    // where the renderer would copy and send the whole window each frame.
    bool direct_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's, as last drawn into
    std::vector<uint8_t> drawn_;      // the picture as last drawn there
    std::vector<uint32_t> line_;      // one scaled row of it
    Layout layout_;
    bool layout_dirty_ = true;
    bool pointer_hidden_ = false;

    render::Screen shown_;
    render::Phases shown_phases_;
    // The picture of the screen shown in each of the card's four blink
    // phases, rendered when first needed: while the screen stays as it is,
    // blinking only shows them in turn.
    std::array<render::Image, 4> phase_images_;
    unsigned phase_images_made_ = 0;  // bit per phase
    size_t shown_image_ = 0;
    const render::Image& image() const { return phase_images_[shown_image_]; }
    bool shown_blinks_ = false;
    uint64_t next_blink_ = pc::NEVER;

    PcKeyboard keyboard_;
    std::deque<uint16_t> key_queue_;
    HeldPointer pointer_;
};

// ---------------------------------------------------------------- start and stop

void Window::start() {
    const std::string title = program_name() + " \u2014 " + upper(pc::adapter_name(pc::config().adapter));
    render::Screen first = render::capture();
    render::Geometry g = render::geometry(first);
    const int image_w = std::max(g.width, 1), image_h = std::max(g.height, 1);

    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frame_ns_ = pc::NS_PER_SECOND / static_cast<uint64_t>(mode.refresh_rate);
    Factors factors = factors_at(requested_scale_, image_w, image_h, aspect_);
    if (requested_scale_ <= 0) {
        SDL_Rect usable{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Room for the window's frame and the desktop's panels.
        factors = largest_factors(usable.w * 9 / 10, usable.h * 9 / 10, image_w, image_h, aspect_);
    }
    int w = 0, h = 0;
    scaled_size(image_w, image_h, factors, w, h);
    // Hidden until the renderer is made: a renderer of another kind than
    // the window (OpenGL, say) makes SDL create the window anew, and a
    // window shown meanwhile would be seen to come and go.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return;
    direct_ = false;
    surface_ = nullptr;
    drawn_.clear();
    if (wants_framebuffer()) {
        // Pixels of 32 bits with red, green and blue a byte each, as X
        // servers give: anything else goes through the renderer.
        const SDL_Surface* s = SDL_GetWindowSurface(window_);
        direct_ = s != nullptr && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
                  s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
    }
    if (!direct_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!direct_ && renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!direct_ && renderer_ == nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    SDL_SetWindowMinimumSize(window_, std::min(image_w, 320), std::min(image_h, 200));
    SDL_ShowWindow(window_);
    SDL_StopTextInput();
    {
        std::lock_guard<std::mutex> hold(signals::sdl_lock);
        signals::sdl_running = true;
    }
    signals::install();
    exiting_ = false;
    layout_dirty_ = true;
    next_frame_ = 0;
    shown_ = render::Screen{};
    draw(now_ns(), true);
}

void Window::stop() {
    if (window_ == nullptr) return;
    signals::uninstall();
    {
        std::lock_guard<std::mutex> hold(signals::sdl_lock);
        signals::sdl_running = false;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    drawn_.clear();
    // The video subsystem stays up until the process ends (the host stops
    // only then). Closing it would close SDL's second X connection, the one
    // it wakes its own waits with, and a wake-up that reached the server
    // after the window had gone would be reported there as an X error that
    // ends the process with status 1 instead of the program's own.
}

void Window::attach_streams() {
    // Standard input from a file, a pipe or a socket is the program's key
    // source; a terminal, /dev/null (what a desktop starts programs with) or
    // nothing leaves the console's. A read that waits for a pipe still takes
    // the window's events and signals.
    struct stat st {};
    if (fstat(0, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
        stdin_from_fd0_if_redirected([this] {
            if (!window_) return;
            handle_signals();
            frame(now_ns());
        });
    // A file or a pipe receives exactly what the program wrote; otherwise
    // (a terminal, nothing, a log) it shows on the emulated screen as under DOS.
    // (The rule is every host's: host/streams.h.)
    if (stdout_is_console_here())
        pc::stdout_to_console();
    else
        stdout_to_fd1();
}

void Window::handle_signals() {
    // Ctrl-C in the terminal that started the program ends it as Ctrl-C in
    // the window does.
    terminal_signals::take_resize();  // the terminal's size is not the window's
    if (int sig = signals::take()) end_program(128 + sig);
}

// ---------------------------------------------------------------- frames

void Window::frame(uint64_t now) {
    next_frame_ = now + frame_ns_;
    pump();
    deliver_keys();
    deliver_mouse();
    draw(now, false);
}

void Window::relayout() {
    int ww = 0, wh = 0;
    if (direct_) {
        if (const SDL_Surface* s = SDL_GetWindowSurface(window_)) ww = s->w, wh = s->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    }
    layout_ = fit(ww, wh, image().width, image().height, aspect_);
    layout_dirty_ = false;
}

void Window::draw(uint64_t now, bool force) {
    render::Screen screen = render::capture();
    const render::Phases phases = render::phases_at(now, screen.adapter);
    const bool same = same_screen(screen, shown_);
    const bool screen_blinks = same ? shown_blinks_ : blinks(screen);
    if (!force && !layout_dirty_ && same && (!screen_blinks || same_phases(phases, shown_phases_)))
        return;
    const int old_w = image().width, old_h = image().height;
    if (!same) phase_images_made_ = 0;
    shown_image_ = (phases.blink_on ? 2u : 0u) + (phases.cursor_on ? 1u : 0u);
    if (!(phase_images_made_ & (1u << shown_image_))) {
        try {
            render::render(screen, phases, phase_images_[shown_image_]);
        } catch (const render::FontError&) {
            phase_images_[shown_image_] = render::Image{};
        }
        phase_images_made_ |= 1u << shown_image_;
    }
    const render::Image& image_ = image();
    shown_ = std::move(screen);
    shown_phases_ = phases;
    shown_blinks_ = screen_blinks;
    next_blink_ = shown_blinks_ ? next_phase_change(now, shown_.adapter) : pc::NEVER;

    if (image_.width != old_w || image_.height != old_h) {
        // A new mode or font: the window takes the new picture's size at the
        // factor it shows now (unless the window fills the screen).
        if (old_w > 0 && image_.width > 0 &&
            !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))) {
            int w = 0, h = 0;
            scaled_size(image_.width, image_.height,
                        factors_at(layout_.factors.x, image_.width, image_.height, aspect_), w, h);
            SDL_SetWindowSize(window_, w, h);
        }
        layout_dirty_ = true;
    }
    const bool relaid = layout_dirty_;
    if (layout_dirty_) relayout();
    if (direct_) {
        draw_direct(image_, force || relaid);
        update_pointer();
        return;
    }

    if (image_.width > 0 && (texture_ == nullptr || texture_w_ != image_.width || texture_h_ != image_.height)) {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     image_.width, image_.height);
        texture_w_ = image_.width;
        texture_h_ = image_.height;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_ && image_.width > 0) {
        SDL_UpdateTexture(texture_, nullptr, image_.rgb.data(), image_.width * 3);
        SDL_Rect dst{layout_.image.x, layout_.image.y, layout_.image.w, layout_.image.h};
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
    update_pointer();
}

void Window::draw_direct(const render::Image& picture, bool all) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (s == nullptr) return;
    const size_t row_bytes = static_cast<size_t>(picture.width) * 3;
    all = all || s != surface_ || drawn_.size() != picture.rgb.size() || picture.width <= 0;
    surface_ = s;
    // The rows from the first that changed to the last.
    int first = 0, last = picture.height - 1;
    if (!all) {
        auto same = [&](int y) {
            const size_t at = row_bytes * static_cast<size_t>(y);
            return std::memcmp(drawn_.data() + at, picture.rgb.data() + at, row_bytes) == 0;
        };
        while (first <= last && same(first)) ++first;
        while (last >= first && same(last)) --last;
        if (first > last) return;
    }
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    if (all) {
        // The border around the picture is black.
        for (int y = 0; y < s->h; ++y)
            std::memset(pixels + static_cast<size_t>(y) * s->pitch, 0,
                        static_cast<size_t>(s->w) * 4);
    }
    const Rect& at = layout_.image;
    const Factors f = layout_.factors;
    // The part of the picture the window shows (its top left corner when
    // the window is smaller than the picture).
    const int shown_w = std::min(at.w, s->w - at.x);
    if (shown_w > 0) {
        line_.resize(static_cast<size_t>(shown_w));
        for (int y = first; y <= last; ++y) {
            const uint8_t* from = picture.rgb.data() + row_bytes * static_cast<size_t>(y);
            for (int x = 0; x < shown_w; ++x) {
                const uint8_t* p = from + static_cast<size_t>(x / f.x) * 3;
                line_[static_cast<size_t>(x)] =
                    0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            }
            for (int k = 0; k < f.y; ++k) {
                const int row = at.y + y * f.y + k;
                if (row >= s->h) break;
                std::memcpy(
                    pixels + static_cast<size_t>(row) * s->pitch + static_cast<size_t>(at.x) * 4,
                    line_.data(), static_cast<size_t>(shown_w) * 4);
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (all) {
        SDL_UpdateWindowSurface(window_);
        drawn_ = picture.rgb;
        return;
    }
    SDL_Rect changed{at.x, at.y + first * f.y, std::max(shown_w, 0), (last - first + 1) * f.y};
    changed.h = std::min(changed.h, s->h - changed.y);
    if (changed.w > 0 && changed.h > 0) SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    std::memcpy(drawn_.data() + row_bytes * static_cast<size_t>(first),
                picture.rgb.data() + row_bytes * static_cast<size_t>(first),
                row_bytes * static_cast<size_t>(last - first + 1));
}

// The desktop's pointer is hidden over the picture while the mouse driver
// draws its own cursor there, so only one shows.
void Window::update_pointer() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const bool over = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_FOCUS) &&
                      layout_.image.contains(x, y);
    const bool hide = over && pc::mouse_installed() && pc::mouse_cursor_visible();
    if (hide == pointer_hidden_) return;
    pointer_hidden_ = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

// ---------------------------------------------------------------- idle

uint64_t Window::wake_time(uint64_t deadline_ns) const {
    uint64_t wake = std::min(deadline_ns, next_blink_);
    if (!pointer_.queue.empty()) wake = std::min(wake, pointer_.press_ns + RELEASE_HOLD_NS);
    return wake;
}

void Window::idle(uint64_t deadline_ns, unsigned waiting) {
    if (!window_) {
        if (deadline_ns == pc::NEVER) pc::program_exit(1);
        return;
    }
    watch_process_end();
    handle_signals();
    if (waiting & pc::POLL_MOUSE) pointer_.looked_at = true;
    if (deliver_keys() || deliver_mouse()) return;
    draw(now_ns(), false);
    for (;;) {
        if (pump()) return;
        handle_signals();
        uint64_t now = now_ns();
        if (now >= deadline_ns) return;
        if (now >= next_blink_) draw(now, false);
        if (deliver_mouse()) return;
        const uint64_t wake = wake_time(deadline_ns);
        SDL_Event e;
        int got = 0;
        if (wake == pc::NEVER) {
            got = SDL_WaitEvent(&e);
        } else {
            // Milliseconds, rounded up so the wait does not end just short.
            const uint64_t ms = wake > now ? (wake - now + 999'999) / 1'000'000 : 0;
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint64_t>(ms, 1'000'000)));
        }
        if (got) handle(e);
        if (deliver_keys() || deliver_mouse()) return;
    }
}

// ---------------------------------------------------------------- input

bool Window::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    const bool keys = deliver_keys();
    return deliver_mouse() || keys;
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Closing the window ends the program as Ctrl-C does.
            end_program(128 + SIGINT);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) end_program(128 + SIGINT);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                layout_dirty_ = true;
                draw(now_ns(), true);
            }
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) update_pointer();
            break;
        case SDL_KEYDOWN: {
            const PcKeystroke k = keyboard_.key_down(e.key.keysym.scancode, e.key.keysym.mod);
            if (k.kind == PcKeystroke::Kind::BREAK) end_program(128 + SIGINT);
            if (k.kind != PcKeystroke::Kind::KEY) break;
            // A held key repeats as the keyboard's typematic does: a repeat
            // that finds the BIOS buffer full is lost, as on the PC, so
            // letting go stops the key at once.
            if (e.key.repeat && (!key_queue_.empty() || pc::keys_waiting() >= 15)) break;
            if (key_queue_.size() < KEY_QUEUE_MAX) key_queue_.push_back(k.bios);
            break;
        }
        case SDL_KEYUP: {
            const PcKeystroke k = keyboard_.key_up(e.key.keysym.scancode, e.key.keysym.mod);
            if (k.kind == PcKeystroke::Kind::KEY && key_queue_.size() < KEY_QUEUE_MAX)
                key_queue_.push_back(k.bios);
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            update_pointer();
            if (!pc::mouse_installed() || shown_.display.rows <= 0) break;
            MouseEvent m;
            const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            m.on_picture = cell_under(layout_.image, shown_.display.rows, shown_.display.cols, x, y,
                                      m.row, m.col);
            if (e.type != SDL_MOUSEMOTION) {
                const int b = e.button.button;
                m.button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (m.button < 0) break;
                m.down = e.type == SDL_MOUSEBUTTONDOWN;
            }
            pointer_.queue.push_back(m);
            break;
        }
        default:
            if (e.type == signals::wake_event) handle_signals();
            break;
    }
}

bool Window::deliver_keys() {
    return hand_over_keys(key_queue_);
}

bool Window::deliver_mouse() {
    return pointer_.hand_over([this] { return now_ns(); });
}

}  // namespace

bool display_named() {
    return settings::environment("DISPLAY") != nullptr || settings::environment("WAYLAND_DISPLAY") != nullptr;
}

std::unique_ptr<pc::Host> open_window(std::string& why) {
    if (!display_named()) {
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    // SDL2 (and the desktop's libraries under it) only now, for a window.
    if (!sdl::load(why)) return nullptr;
    // The host handles the ending signals itself, so exit routines run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("the display cannot be reached (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (signals::wake_event == 0) signals::wake_event = SDL_RegisterEvents(1);
    std::string font_problem;
    if (!render::fonts_available(&font_problem)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = font_problem;
        return nullptr;
    }
    return std::make_unique<Window>();
}

}  // namespace vyx::host
