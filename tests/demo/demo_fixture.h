// Shared by the demo session tests: a fresh PC running vyx_demo's commands,
// a driver that feeds input at idle points once the screen shows what a
// step waits for, taps on interrupt vectors for the loops that never go
// idle, and screens read back with the mouse pointer's cell left out.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "host/screen.h"
#include "pc/devices.h"
#include "pc/machine.h"
#include "tests/support/screen.h"
#include "tests/support/session.h"
#include "window/alloc.h"

namespace vyx::testing::demo_tests {

// ---------------------------------------------------------------- keystrokes (BIOS words)

constexpr uint16_t K_ENTER = 0x1C0D, K_ESC = 0x011B, K_TAB = 0x0F09, K_UP = 0x4800, K_DOWN = 0x5000,
                   K_LEFT = 0x4B00, K_RIGHT = 0x4D00, K_PGDN = 0x5100, K_PGUP = 0x4900,
                   K_F1 = 0x3B00, K_HOME = 0x4700;

// ---------------------------------------------------------------- screens

// Every cell of the displayed page, and the pointer's cell while the mouse
// driver shows its cursor there (the software cursor changes that cell).
struct Screen {
    int rows = 0, cols = 0;
    std::vector<uint16_t> cells;
    int pointer = -1;  // index into cells, or -1

    static Screen now() {
        Screen s;
        s.rows = host::screen_rows();
        s.cols = host::screen_cols();
        for (int r = 1; r <= s.rows; ++r)
            for (int c = 1; c <= s.cols; ++c) s.cells.push_back(cell_at(r, c));
        if (pc::mouse_installed() && pc::mouse_cursor_visible() && s.cols > 0) {
            int x = 0, y = 0, buttons = 0;
            pc::mouse_position(x, y, buttons);
            const int row = y / 8, col = x / (640 / s.cols);
            if (row < s.rows && col < s.cols) s.pointer = row * s.cols + col;
        }
        return s;
    }
};

// Equal cell for cell, leaving out the pointer's cell of either screen; a
// failure names the first cells that differ.
inline ::testing::AssertionResult same_screen(const Screen& a, const Screen& b) {
    if (a.rows != b.rows || a.cols != b.cols)
        return ::testing::AssertionFailure()
               << "size " << a.rows << "x" << a.cols << " vs " << b.rows << "x" << b.cols;
    std::string diffs;
    int count = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        if (int(i) == a.pointer || int(i) == b.pointer || a.cells[i] == b.cells[i]) continue;
        if (++count <= 8) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " (%zu,%zu) %04X vs %04X;", i / a.cols + 1,
                          i % a.cols + 1, a.cells[i], b.cells[i]);
            diffs += buf;
        }
    }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " cells differ:" << diffs << "\nnow:\n"
                                         << host::screen_text();
}

inline bool screen_shows(const std::string& text) {
    return host::screen_text().find(text) != std::string::npos;
}

// ---------------------------------------------------------------- interrupt taps

// Sees every call of software interrupt V before the handler it replaced:
// how a test follows the loops that keep drawing and never go idle, and
// tells a program waiting for a key from one pausing inside a drawing.
// One tap per interrupt at a time; the vector is put back when it ends.
template <uint8_t V>
class Tap {
  public:
    using Fn = std::function<void(const pc::Regs&)>;
    explicit Tap(Fn fn) : fn_(std::move(fn)) {
        previous_ = pc::get_vector(V);
        active() = this;
        pc::set_vector(V, pc::install_handler(&Tap::handler));
    }
    ~Tap() {
        pc::set_vector(V, previous_);
        active() = nullptr;
    }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

  private:
    static Tap*& active() {
        static Tap* tap = nullptr;
        return tap;
    }
    static void handler(pc::Regs& r) {
        Tap* t = active();
        if (t->fn_) t->fn_(r);
        pc::call_far(t->previous_, r);
    }
    Fn fn_;
    pc::FarPtr previous_{};
};

// ---------------------------------------------------------------- the input driver

// Input steps run at idle points, one per idle point, each once its
// condition holds. The usual condition is "settled": the program asked the
// keyboard whether a key is waiting and has drawn nothing since, so it is
// waiting for input rather than pausing inside a drawing (a retrace wait,
// a growth step of an exploding window). Waits that flush type-ahead
// (waitkey) would swallow input given early; the conditions prevent that.
class Driver {
  public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    explicit Driver(host::Headless& host)
        : host_(host), keyboard_tap_([this](const pc::Regs& r) { on_keyboard_call(r); }) {
        host.on_idle([this](host::Headless&) { on_idle(); });
    }
    ~Driver() { host_.on_idle(nullptr); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs at every keyboard ready test the program makes (never-idle loops).
    std::function<void()> on_keyboard_check;

    // The program waits for input: at this idle point and the one before
    // it, it had asked the keyboard and drawn nothing since.
    bool settled() const { return confirmed_; }

    Driver& step(std::string what, Ready ready, Act act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act)});
        return *this;
    }
    // Once the program waits for input and the screen shows `text`.
    Driver& when(const std::string& text, Act act) {
        return step(
            "\"" + text + "\" on a settled screen",
            [this, text] { return settled() && screen_shows(text); }, std::move(act));
    }
    // Once the program waits for input.
    Driver& then(Act act) {
        return step(
            "a settled screen", [this] { return settled(); }, std::move(act));
    }

    Driver& key(uint16_t bios_word) {
        return then([bios_word] { pc::key_press(bios_word); });
    }
    Driver& type(char c) { return key(host::keystroke_of(c)); }
    Driver& when_key(const std::string& text, uint16_t bios_word) {
        return when(text, [bios_word] { pc::key_press(bios_word); });
    }
    Driver& when_type(const std::string& text, char c) { return when_key(text, host::keystroke_of(c)); }
    // Pointer to a 1-based cell and the button down; up at the next idle point.
    Driver& click(int row, int col, int button = 0) {
        then([=] {
            pc::mouse_move_cell(row - 1, col - 1);
            pc::mouse_button(button, true);
        });
        return step("button up", nullptr, [=] { pc::mouse_button(button, false); });
    }
    Driver& when_click(const std::string& text, int row, int col, int button = 0) {
        when(text, [=] {
            pc::mouse_move_cell(row - 1, col - 1);
            pc::mouse_button(button, true);
        });
        return step("button up", nullptr, [=] { pc::mouse_button(button, false); });
    }
    Driver& both_buttons() {
        then([] {
            pc::mouse_button(0, true);
            pc::mouse_button(1, true);
        });
        return step("buttons up", nullptr, [] {
            pc::mouse_button(0, false);
            pc::mouse_button(1, false);
        });
    }
    Driver& snapshot(Screen& out) {
        return then([&out] { out = Screen::now(); });
    }
    Driver& when_snapshot(const std::string& text, Screen& out) {
        return when(text, [&out] { out = Screen::now(); });
    }
    // Any check of the settled screen, as a step.
    Driver& check(Act act) { return then(std::move(act)); }

    bool done() const { return steps_.empty(); }
    std::string pending() const { return steps_.empty() ? "nothing" : steps_.front().what; }

  private:
    static constexpr uint64_t UNKNOWN = UINT64_MAX;
    static constexpr uint64_t TIME_LIMIT_NS = 15 * 60 * pc::NS_PER_SECOND;
    struct Step {
        std::string what;
        Ready ready;
        Act act;
    };
    void on_keyboard_call(const pc::Regs& r) {
        if (r.ah() != 0x01 && r.ah() != 0x11) return;
        generation_at_check_ = pc::video_generation();
        ++checks_;
        if (on_keyboard_check) on_keyboard_check();
    }
    void on_idle() {
        // One step at a time: the next is judged only once the host has
        // delivered the last one (or a filler below).
        if (!host_.script_done()) return;
        // Settled at two idle points in a row, with the keyboard asked and
        // nothing drawn between: the last keyhit of a flush also makes an
        // idle point, just before the program goes on to draw.
        const uint64_t generation = pc::video_generation();
        const bool looks_settled =
            generation_at_check_ != UNKNOWN && generation == generation_at_check_;
        // A retrace wait before the first write of a drawing also idles
        // twice with nothing drawn, but asks no keyboard in between.
        const bool keyboard_asked = checks_ != checks_at_last_idle_;
        confirmed_ = looks_settled && keyboard_asked && last_looked_settled_ &&
                     generation == last_generation_;
        last_looked_settled_ = looks_settled;
        last_generation_ = generation;
        checks_at_last_idle_ = checks_;

        if (!steps_.empty() && (!steps_.front().ready || steps_.front().ready())) {
            Step s = std::move(steps_.front());
            steps_.pop_front();
            generation_at_check_ = UNKNOWN;
            last_looked_settled_ = confirmed_ = false;
            if (std::getenv("VYX_DEMO_TRACE"))
                std::fprintf(stderr, "[%8.3f s] %s\n", double(pc::now_ns()) / 1e9, s.what.c_str());
            host_.push_step(host::Headless::AT_IDLE, s.what, std::move(s.act));
            return;
        }
        if (looks_settled && keyboard_asked && !confirmed_) {
            host_.push_step(host::Headless::AT_IDLE, "look again", [] {});
            return;
        }
        if (pc::now_ns() > TIME_LIMIT_NS) {
            throw host::ScriptExhausted("no step became ready in " +
                                        std::to_string(TIME_LIMIT_NS / pc::NS_PER_SECOND) +
                                        " s of virtual time; the screen:\n" + host::screen_text());
        }
        // No step is ready: time moves on to the next timer tick, as far as
        // a tick wait would take it. A wait with no time limit would end the
        // run here at once; this way a step waiting for something that
        // never comes fails after TIME_LIMIT_NS with the screen it saw.
        host_.push_step(next_tick_ns(), "time passes", [] {});
    }

    // The virtual time of the next BIOS timer tick (1193182 / 65536 a second,
    // counted from midnight), a microsecond late so it is surely past.
    static uint64_t next_tick_ns() {
        constexpr long double NS_PER_TICK = 65536.0L * 1e9L / 1193182.0L;
        const uint64_t now = pc::now_ns(), day_ns = pc::time_of_day_ns();
        const long double ticks = std::floor(static_cast<long double>(day_ns) / NS_PER_TICK);
        const auto next_day_ns = static_cast<uint64_t>(std::ceil((ticks + 1) * NS_PER_TICK));
        return now + (next_day_ns - day_ns) + 1000;
    }

    host::Headless& host_;
    Tap<0x16> keyboard_tap_;
    std::deque<Step> steps_;
    uint64_t generation_at_check_ = UNKNOWN;
    uint64_t last_generation_ = UNKNOWN;
    bool last_looked_settled_ = false;
    bool confirmed_ = false;
    uint64_t checks_ = 0, checks_at_last_idle_ = 0;  // keyboard ready tests
};

// The introduction's two pages, each ended by a key once it is drawn.
inline void skip_introduction(Driver& d) {
    d.when_type("Press any key to continue", ' ');
    d.when_type("Press any key to begin", ' ');
}

// ---------------------------------------------------------------- the fixture

// One demo run per test: a fresh PC, the library as at program start, the
// demo's records in their start state.
class DemoTest : public ::testing::Test {
  protected:
    void TearDown() override {
        driver_.reset();  // its tap puts the keyboard vector back while the PC is on
        session_.reset();
        demo::reset_records();
        w_alloc_fail_at(0);
    }
    // Powers the PC on; call once per test before running anything.
    host::Headless& power(pc::Adapter adapter = pc::Adapter::VGA, bool mouse = true) {
        demo::reset_records();
        session_.emplace(machine(adapter, -1, mouse));
        driver_.emplace(session_->host());
        return session_->host();
    }
    Driver& driver() { return *driver_; }
    host::Headless& host() { return session_->host(); }

    // Runs the program to its end; the status it returned.
    int run_program() {
        int status = -1;
        try {
            status = demo::demo_main();
        } catch (const host::ScriptExhausted& e) {
            ADD_FAILURE() << "waiting for: " << driver().pending() << "\n" << e.what();
        }
        EXPECT_TRUE(driver().done()) << "steps left, next: " << driver().pending();
        return status;
    }

    std::optional<Session> session_;
    std::optional<Driver> driver_;
};

}  // namespace vyx::testing::demo_tests
