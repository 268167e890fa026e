// The terminal host's frames on a headless PC, drawn to /dev/null: the bytes
// a full-screen change costs in each colour mode (a screen of text in runs
// of colour, as windows make it, and the worst case of a new attribute in
// every cell), and the time and bytes of a frame after each move of the
// random-windows shuffle.
//
// `bench_terminal_frame count MODE MOVES` runs MOVES shuffle moves with a
// frame after each, for instruction counts under callgrind; MODE is one of
// the colour modes below (direct, 256, 16, 8, mono, 256-ascii). FRAME_OUT=file
// keeps the bytes sent instead of dropping them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/terminal/display.h"
#include "tests/support/session.h"

namespace {

using namespace vyx;

struct Mode {
    const char* name;
    const char* term;
    const char* colorterm;  // null: unset
    const char* palette;    // VYX_PALETTE; null: unset
    const char* locale;
};
constexpr Mode MODES[] = {
    {"direct", "xterm-256color", "truecolor", nullptr, "C.UTF-8"},
    {"256", "xterm-256color", nullptr, nullptr, "C.UTF-8"},
    {"16", "xterm-256color", nullptr, "terminal", "C.UTF-8"},
    {"8", "xterm", nullptr, nullptr, "C.UTF-8"},
    {"mono", "vt100", nullptr, nullptr, "C.UTF-8"},
    {"256-ascii", "xterm-256color", nullptr, nullptr, "C"},
};

void set(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// A Display on /dev/null, set up as on a terminal of this mode, 80 x 25.
class NullTerminal {
  public:
    explicit NullTerminal(const Mode& m) {
        set("TERM", m.term);
        set("COLORTERM", m.colorterm);
        set("VYX_PALETTE", m.palette);
        set("LC_ALL", m.locale);
        setenv("LINES", "25", 1);
        setenv("COLUMNS", "80", 1);
        const char* out = std::getenv("FRAME_OUT");
        fd_ = open(out ? out : "/dev/null", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (!display.start(fd_)) std::fprintf(stderr, "no display for %s\n", m.term);
    }
    ~NullTerminal() {
        display.stop();
        close(fd_);
    }
    host::Display display;

  private:
    int fd_ = -1;
};

// Every cell of the screen changed: text in runs of four colours a row
// (`runs`), or a new attribute in every cell.
void paint(int frame, bool runs) {
    static constexpr char TEXT[] = "The quick brown fox jumps over the lazy dog. ";
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const int i = (row * 80 + col + frame) % (sizeof TEXT - 1);
            const auto ch = static_cast<uint8_t>(TEXT[i] + (frame & 1));
            const int attr = runs ? ((col - 1) / 20 + row + frame) % 7 * 16 + 15 - (frame & 1)
                                  : (row * 80 + col) * 3 + frame * 101;
            pc::pokew(pc::FarPtr{0xB800, static_cast<uint16_t>(((row - 1) * 80 + col - 1) * 2)},
                      static_cast<uint16_t>((attr & 0xFF) << 8 | ch));
        }
}

// Arguments: mode, runs (1) or a new attribute in every cell (0).
void BM_FullScreenChange(benchmark::State& state) {
    const Mode& m = MODES[state.range(0)];
    testing::Session pc(testing::machine(pc::Adapter::VGA, -1, false));
    NullTerminal t(m);
    const bool runs = state.range(1) == 1;
    int frame = 0;
    paint(frame++, runs);
    t.display.draw();
    uint64_t bytes = 0, frames = 0;
    for (auto _ : state) {
        paint(frame++, runs);
        t.display.draw();
        bytes += t.display.last_frame_bytes();
        ++frames;
    }
    state.counters["bytes/frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    state.SetLabel(std::string(m.name) + (runs ? " text in runs" : " every cell its own attribute"));
}
BENCHMARK(BM_FullScreenChange)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}});

// The shuffle of twenty framed 7 x 21 windows, a frame after every move.
class Shuffle {
  public:
    static constexpr int WINDOWS = 20;
    Shuffle() {
        crt::srand(1);
        for (int i = 0; i < WINDOWS; ++i) {
            const int top = crt::rand() % 19 + 1, left = crt::rand() % 60 + 1;
            set_frame_colors(crt::rand() % 15 + 1, crt::rand() % 7 + 1);
            windows_[i] = wframe(top, left, top + 6, left + 20, crt::rand() % 16, crt::rand() % 8);
            wprintf(windows_[i], 3, CENTER, "Window %02d", i + 1);
        }
    }
    ~Shuffle() {
        for (Window* w : windows_) wclose(w);
    }
    void move() {
        const int top = crt::rand() % 19 + 1, left = crt::rand() % 60 + 1;
        wmove(windows_[crt::rand() % WINDOWS], top, left);
    }

  private:
    Window* windows_[WINDOWS] = {};
};

void BM_ShuffleFrameEveryMove(benchmark::State& state) {
    const Mode& m = MODES[state.range(0)];
    testing::Session pc(testing::machine(pc::Adapter::VGA, -1, false));
    NullTerminal t(m);
    Shuffle shuffle;
    t.display.draw();
    uint64_t bytes = 0, moves = 0;
    for (auto _ : state) {
        shuffle.move();
        t.display.draw();
        bytes += t.display.last_frame_bytes();
        ++moves;
    }
    state.counters["bytes/move"] = static_cast<double>(bytes) / static_cast<double>(moves);
    state.SetLabel(m.name);
}
BENCHMARK(BM_ShuffleFrameEveryMove)->DenseRange(0, 5);

int count(const char* mode, int moves) {
    for (const Mode& m : MODES) {
        if (std::strcmp(m.name, mode) != 0) continue;
        testing::Session pc(testing::machine(pc::Adapter::VGA, -1, false));
        NullTerminal t(m);
        Shuffle shuffle;
        t.display.draw();
        uint64_t bytes = 0;
        for (int i = 0; i < moves; ++i) {
            shuffle.move();
            t.display.draw();
            bytes += t.display.last_frame_bytes();
        }
        std::printf("%s: %d moves, %.1f bytes per move\n", m.name, moves,
                    static_cast<double>(bytes) / moves);
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", mode);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "count") == 0) return count(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
