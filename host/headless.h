// The headless host: a virtual clock, scripted input delivered at idle
// points or at virtual times, and nothing shown. Tests and scripted runs use
// it; screens are read back through host/screen.h.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "pc/machine.h"

// Installed with the testing API: what it declares is exported from the
// shared library (which hides everything else).
#pragma GCC visibility push(default)

namespace vyx::host {

// Thrown when the program waits for input with no time limit and the script
// has nothing more to give.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Headless : public pc::Host {
  public:
    // `poll_cost_ns`: virtual time one poll takes.
    explicit Headless(uint64_t poll_cost_ns = 1000);

    uint64_t now_ns() override { return now_; }
    void on_poll() override { now_ += poll_cost_; }
    void idle(uint64_t deadline_ns, unsigned waiting) override;
    [[noreturn]] void exit(int status) override;

    // Moves the virtual clock on.
    void advance(uint64_t ns) { now_ += ns; }
    uint64_t idle_points() const { return idle_points_; }
    // An idle point at which the program's own loop polls with nothing to
    // give it: no step left, nothing polled that changes by itself
    // (pc::WAIT_CAPPED). Input may be ahead that the loop does not take.
    bool own_loop_waits_for_nothing(unsigned waiting) const;

    // ------------------------------------------------------------ script
    // A step runs at the next idle point (AT_IDLE) or when the virtual clock
    // reaches its time; steps run one per idle point, in order.
    static constexpr uint64_t AT_IDLE = pc::NEVER;
    void push_step(uint64_t at_ns, std::string what, std::function<void()> act);
    bool script_done() const { return steps_.empty(); }
    // Runs at every idle point before the script: may look at the screen and
    // push steps.
    void on_idle(std::function<void(Headless&)> callback) { callback_ = std::move(callback); }

    // Keystrokes as BIOS words (scan code high, character low).
    void key(uint16_t bios_word);
    void key_at(uint64_t at_ns, uint16_t bios_word);
    void keys(std::initializer_list<uint16_t> bios_words);
    // Characters typed as a PC keyboard gives them, one per idle point.
    void type(const std::string& text);
    // The mouse: moves to a 1-based cell, presses and releases a button
    // (0 left, 1 right, 2 middle); a click is a move and a press at one idle
    // point and the release at the next.
    void mouse_to(int row, int col);
    void press(int button);
    void release(int button);
    void click(int row, int col, int button = 0);

  private:
    struct Step {
        uint64_t at;
        std::string what;
        std::function<void()> act;
    };
    uint64_t now_ = 0;
    uint64_t poll_cost_;
    uint64_t idle_points_ = 0;
    std::deque<Step> steps_;
    std::function<void(Headless&)> callback_;
};

// Powers a headless PC on for the lifetime of the object (tests).
class HeadlessPC {
  public:
    explicit HeadlessPC(const pc::Config& config = {}, uint64_t poll_cost_ns = 1000);
    ~HeadlessPC();
    HeadlessPC(const HeadlessPC&) = delete;
    HeadlessPC& operator=(const HeadlessPC&) = delete;
    Headless& host() { return host_; }
    Headless* operator->() { return &host_; }

  private:
    Headless host_;
};

// The BIOS keystroke word a US PC keyboard gives for a character (Enter for
// a line end, Ctrl with a letter for 01h-1Ah, Alt with the keypad above 7Fh).
uint16_t keystroke_of(uint8_t ch);

// Which poll kinds a waiting mask names, for messages ("keyboard, mouse").
std::string describe_waiting(unsigned waiting);

}  // namespace vyx::host

#pragma GCC visibility pop
