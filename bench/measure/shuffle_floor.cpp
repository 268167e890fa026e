// The floor of the random-windows shuffle: the least work any program can
// do for it, to read every other figure against.
//
//   measure_shuffle_floor WINDOWS ROWS MOVES SHOW_EVERY [headless|terminal] [HEIGHT WIDTH]
//                         [PALETTE] [COLOURS]
//
// The same windows as shuffle_vyx.cpp (the same srand(1)/rand() sequence in
// the same order, framed in double lines, "Window NN" centred on the fourth
// row) and the same moves. Before the counted loop the program works out,
// with a painter's model, every screen of the run and the cells each move
// changes, as row runs; the counted loop then does only what cannot be
// avoided:
//
//  - headless: the three rand() calls of a move and the copies of exactly
//    the cells that change, a run at a time, into a screen of cells;
//  - terminal: the same, and after every SHOW_EVERY moves a minimal row-diff
//    encoder: each row compared with what the terminal shows, each changed
//    run (runs less than four unchanged cells apart joined) reached with the
//    shorter of a cursor move and a forward step, each colour change sent as
//    the parameters that differ (in PALETTE's form: 16, 256, direct, 8 or
//    mono, the looks the terminal host gives the adapter's attributes; with
//    COLOURS, adapter or xterm, those of a terminal that has said its 16
//    colours are those: the 16-colour codes where they are exact), the
//    glyphs as UTF-8 from a table; the frame goes to the terminal in one
//    write().
//
// Under callgrind only the loop is counted (--collect-atstart=no); around it
// the program writes the markers shuffle_vyx.cpp writes, so a harness can
// count the loop's bytes. At the end it prints the cells written per move
// and a checksum of the final screen, which must equal shuffle_vyx's.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/terminal/glyphs.h"
#include "host/terminal/palette.h"
#include "host/screen.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

using vyx::host::ColourMode;

struct Win {
    int top, left;  // 0-based
    std::vector<uint16_t> cells;
};

struct Run {
    uint32_t at;   // cell index on the screen
    uint32_t n;    // cells
    uint32_t src;  // index into the run cells
};

int usage() {
    std::fprintf(stderr,
                 "usage: measure_shuffle_floor WINDOWS ROWS MOVES SHOW_EVERY [headless|terminal] "
                 "[HEIGHT WIDTH] [terminal|256|direct|8|mono]\n");
    return 2;
}

void marker(const char* what) {
    const std::string text = std::string("\033]vyx-bench-") + what + "\007";
    if (::write(1, text.data(), text.size()) < 0) std::perror("marker");
}

// The screen with the windows painted from the bottom of the stack up.
void compose(std::vector<uint16_t>& screen, const std::vector<Win>& wins,
             const std::vector<int>& order, int cols, int h, int w) {
    std::fill(screen.begin(), screen.end(), uint16_t{0x0720});
    for (int i : order) {
        const Win& win = wins[static_cast<size_t>(i)];
        for (int r = 0; r < h; ++r)
            std::memcpy(&screen[static_cast<size_t>((win.top + r) * cols + win.left)],
                        &win.cells[static_cast<size_t>(r * w)], static_cast<size_t>(w) * 2);
    }
}

// ---------------------------------------------------------------- the encoder

std::string number(int v) { return std::to_string(v); }

std::string colour_param(bool fore, int n, vyx::host::Rgb rgb, bool direct) {
    if (direct && n < 0)
        return std::string(fore ? "38;2;" : "48;2;") + number(rgb.r) + ";" + number(rgb.g) + ";" +
               number(rgb.b);
    if (n < 0) return "";
    if (n < 8) return number((fore ? 30 : 40) + n);
    if (n < 16) return number((fore ? 90 : 100) + n - 8);
    return std::string(fore ? "38;5;" : "48;5;") + number(n);
}

// A few bytes kept inline, for the tables.
struct Bytes {
    char b[24];
    uint8_t n = 0;
    void set(const std::string& s) {
        n = static_cast<uint8_t>(std::min(s.size(), sizeof b));
        std::memcpy(b, s.data(), n);
    }
};

class Encoder {
  public:
    Encoder(ColourMode mode, const vyx::host::TerminalPalette& colours, int rows, int cols)
        : rows_(rows), cols_(cols) {
        const vyx::host::LookSetting setting{mode, vyx::host::ScreenKind::COLOUR, true};
        std::vector<std::string> fgs, bgs;  // distinct colours, for their keys
        for (int a = 0; a < 256; ++a) {
            const vyx::host::Look l = vyx::host::look_of(static_cast<uint8_t>(a), setting, colours);
            Look& s = look_[a];
            const std::string fg = colour_param(true, l.fg, l.fg_rgb, l.rgb);
            const std::string bg = colour_param(false, l.bg, l.bg_rgb, l.rgb);
            s.flags = l.bold | l.underline << 1 | l.blink << 2 | l.reverse << 3;
            s.blank = l.blank;
            std::string full = "\033[0";
            for (int f = 0; f < 4; ++f)
                if (s.flags & (1 << f)) full += f == 0 ? ";1" : f == 1 ? ";4" : f == 2 ? ";5" : ";7";
            if (!fg.empty()) full += ";" + fg;
            if (!bg.empty()) full += ";" + bg;
            s.full.set(full + "m");
            s.fg.set(fg);
            s.bg.set(bg);
            s.fg_key = fg;
            s.bg_key = bg;
        }
        for (int c = 0; c < 256; ++c) {
            std::string g;
            vyx::host::append_utf8(g, vyx::host::cp437_to_unicode(static_cast<uint8_t>(c)));
            glyph_[c].set(g);
        }
        // Whether two attributes' colours differ, as small tables.
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                change_[a][b] = static_cast<uint8_t>((look_[a].fg_key != look_[b].fg_key ? 1 : 0) |
                                                     (look_[a].bg_key != look_[b].bg_key ? 2 : 0) |
                                                     (look_[a].flags != look_[b].flags ? 4 : 0));
        shown_.assign(static_cast<size_t>(rows) * cols, 0);
        out_.resize(static_cast<size_t>(rows) * cols * 64 + 64);
    }

    void frame(const uint16_t* screen) {
        char* o = out_.data();
        for (int r = 0; r < rows_; ++r) {
            const uint16_t* now = screen + static_cast<size_t>(r) * cols_;
            uint16_t* was = shown_.data() + static_cast<size_t>(r) * cols_;
            if (std::memcmp(now, was, static_cast<size_t>(cols_) * 2) == 0) continue;
            int c = 0;
            while (c < cols_) {
                while (c < cols_ && now[c] == was[c]) ++c;
                if (c == cols_) break;
                // The changed run, joined to the next one across fewer than
                // four unchanged cells (sending them is shorter than a move).
                int end = c + 1;
                for (;;) {
                    while (end < cols_ && now[end] != was[end]) ++end;
                    int k = end;
                    while (k < cols_ && k - end < 4 && now[k] == was[k]) ++k;
                    if (k < cols_ && k - end < 4 && k > end) {
                        end = k;
                        continue;
                    }
                    break;
                }
                o = move(o, r, c);
                for (int i = c; i < end; ++i) o = put(o, now[i]);
                std::memcpy(was + c, now + c, static_cast<size_t>(end - c) * 2);
                col_ = end;
                c = end;
            }
        }
        const size_t n = static_cast<size_t>(o - out_.data());
        if (n > 0 && ::write(1, out_.data(), n) < 0) std::perror("write");
    }

  private:
    struct Look {
        Bytes full, fg, bg;
        int flags = 0;
        bool blank = false;
        std::string fg_key, bg_key;
    };
    static char* number(char* o, int v) {
        if (v >= 100) *o++ = static_cast<char>('0' + v / 100);
        if (v >= 10) *o++ = static_cast<char>('0' + v / 10 % 10);
        *o++ = static_cast<char>('0' + v % 10);
        return o;
    }
    static char* bytes(char* o, const Bytes& b) {
        std::memcpy(o, b.b, sizeof b.b);  // the whole table entry; only n count
        return o + b.n;
    }
    char* move(char* o, int r, int c) {
        if (r == row_ && c == col_) return o;
        *o++ = '\033';
        *o++ = '[';
        if (r == row_ && c > col_) {
            if (c - col_ > 1) o = number(o, c - col_);
            *o++ = 'C';
        } else {
            o = number(o, r + 1);
            if (c > 0) {
                *o++ = ';';
                o = number(o, c + 1);
            }
            *o++ = 'H';
        }
        row_ = r;
        col_ = c;
        return o;
    }
    char* put(char* o, uint16_t cell) {
        const int a = cell >> 8;
        const Look& s = look_[a];
        if (a != attr_) {
            const int change = attr_ < 0 ? 4 : change_[attr_][a];
            if (change & 4) {
                o = bytes(o, s.full);
            } else if (change != 0) {
                *o++ = '\033';
                *o++ = '[';
                if (change & 1) o = bytes(o, s.fg);
                if (change == 3) *o++ = ';';
                if (change & 2) o = bytes(o, s.bg);
                *o++ = 'm';
            }
            attr_ = a;
        }
        return bytes(o, glyph_[s.blank ? ' ' : cell & 0xFF]);
    }

    int rows_, cols_;
    Look look_[256];
    uint8_t change_[256][256];
    Bytes glyph_[256];
    std::vector<uint16_t> shown_;
    std::vector<char> out_;
    int row_ = -1, col_ = -1, attr_ = -1;
};

ColourMode palette(const char* name) {
    if (std::strcmp(name, "16") == 0 || std::strcmp(name, "terminal") == 0) return ColourMode::SIXTEEN;
    if (std::strcmp(name, "direct") == 0) return ColourMode::DIRECT;
    if (std::strcmp(name, "8") == 0) return ColourMode::EIGHT;
    if (std::strcmp(name, "mono") == 0) return ColourMode::MONO;
    return ColourMode::INDEXED;
}

// The terminal's 16 colours as it would answer for them: the adapter's own
// (in the terminal's order), xterm's defaults, or not said.
vyx::host::TerminalPalette terminal_colours(const char* name) {
    static constexpr uint32_t XTERM[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                           0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    static constexpr int TERMINAL_NUMBER[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    vyx::host::TerminalPalette p;
    if (std::strcmp(name, "adapter") == 0) {
        for (int c = 0; c < 16; ++c)
            p.colours[static_cast<size_t>(TERMINAL_NUMBER[c])] = vyx::host::ADAPTER_PALETTE[static_cast<size_t>(c)];
        p.known = 0xFFFF;
    } else if (std::strcmp(name, "xterm") == 0) {
        for (int k = 0; k < 16; ++k)
            p.colours[static_cast<size_t>(k)] = {static_cast<uint8_t>(XTERM[k] >> 16),
                                                 static_cast<uint8_t>(XTERM[k] >> 8),
                                                 static_cast<uint8_t>(XTERM[k])};
        p.known = 0xFFFF;
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const int count = std::atoi(argv[1]), rows = std::atoi(argv[2]);
    const long moves = std::atol(argv[3]), show_every = std::atol(argv[4]);
    const bool terminal = argc > 5 && std::strcmp(argv[5], "terminal") == 0;
    const int h = argc > 7 ? std::atoi(argv[6]) : 7, w = argc > 7 ? std::atoi(argv[7]) : 21;
    const ColourMode mode = palette(argc > 8 ? argv[8] : "256");
    const vyx::host::TerminalPalette colours = terminal_colours(argc > 9 ? argv[9] : "none");
    const int cols = 80;
    if (count < 1 || rows < h || h < 3 || w < 12 || w > cols || moves < 0 || show_every < 1)
        return usage();

    // The windows, as shuffle_vyx.cpp opens them.
    std::srand(1);
    std::vector<Win> wins(static_cast<size_t>(count));
    std::vector<int> order;  // bottom first
    for (int i = 0; i < count; ++i) {
        Win& win = wins[static_cast<size_t>(i)];
        win.top = std::rand() % (rows - (h - 1));
        win.left = std::rand() % (cols - (w - 1));
        const int frame_fg = std::rand() % 15 + 1, frame_bg = std::rand() % 7 + 1;
        const int fg = std::rand() % 16, bg = std::rand() % 8;
        const uint16_t frame = static_cast<uint16_t>((frame_bg << 4 | frame_fg) << 8);
        const uint16_t inside = static_cast<uint16_t>((bg << 4 | fg) << 8);
        win.cells.assign(static_cast<size_t>(h * w), inside | ' ');
        for (int c = 0; c < w; ++c) {
            win.cells[static_cast<size_t>(c)] = frame | 0xCD;
            win.cells[static_cast<size_t>((h - 1) * w + c)] = frame | 0xCD;
        }
        for (int r = 0; r < h; ++r) {
            win.cells[static_cast<size_t>(r * w)] = frame | 0xBA;
            win.cells[static_cast<size_t>(r * w + w - 1)] = frame | 0xBA;
        }
        win.cells[0] = frame | 0xC9;
        win.cells[static_cast<size_t>(w - 1)] = frame | 0xBB;
        win.cells[static_cast<size_t>((h - 1) * w)] = frame | 0xC8;
        win.cells[static_cast<size_t>(h * w - 1)] = frame | 0xBC;
        char label[24];
        std::snprintf(label, sizeof label, "Window %02d", i + 1);
        const int len = static_cast<int>(std::strlen(label));
        const int at = 3 * w + (w - 1) / 2 - len / 2;
        for (int k = 0; k < len && at + k < h * w; ++k)
            win.cells[static_cast<size_t>(at + k)] = inside | static_cast<uint8_t>(label[k]);
        order.push_back(i);
    }

    // Every move's changed cells, and the screen after each frame's move.
    const size_t cells = static_cast<size_t>(rows) * cols;
    std::vector<uint16_t> before(cells), after(cells);
    compose(before, wins, order, cols, h, w);
    std::vector<uint16_t> screen = before;  // what the counted loop works on
    std::vector<Run> runs;
    std::vector<uint32_t> first_run(static_cast<size_t>(moves) + 1);
    std::vector<uint16_t> run_cells;
    for (long n = 0; n < moves; ++n) {
        const int top = std::rand() % (rows - (h - 1)), left = std::rand() % (cols - (w - 1));
        const int which = std::rand() % count;
        wins[static_cast<size_t>(which)].top = top;
        wins[static_cast<size_t>(which)].left = left;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == which) {
                order.erase(order.begin() + static_cast<long>(i));
                break;
            }
        order.push_back(which);
        compose(after, wins, order, cols, h, w);
        first_run[static_cast<size_t>(n)] = static_cast<uint32_t>(runs.size());
        for (size_t i = 0; i < cells;) {
            if (after[i] == before[i]) {
                ++i;
                continue;
            }
            // A run ends at a change of row as well: the copies go a row at a time.
            size_t j = i + 1;
            while (j < cells && j % cols != 0 && after[j] != before[j]) ++j;
            runs.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j - i),
                            static_cast<uint32_t>(run_cells.size())});
            run_cells.insert(run_cells.end(), after.begin() + static_cast<long>(i),
                             after.begin() + static_cast<long>(j));
            i = j;
        }
        before.swap(after);
    }
    first_run[static_cast<size_t>(moves)] = static_cast<uint32_t>(runs.size());

    // The same rand() sequence again for the counted loop.
    std::srand(1);
    for (int i = 0; i < count * 6; ++i) std::rand();
    Encoder encoder(mode, colours, rows, cols);
    if (terminal) encoder.frame(screen.data());  // the first screen, before the loop
    marker("start");

    uint64_t written = 0;
    CALLGRIND_TOGGLE_COLLECT;
    for (long n = 0; n < moves; ++n) {
        const int top = std::rand(), left = std::rand(), which = std::rand();
        (void)top, (void)left, (void)which;
        for (uint32_t k = first_run[static_cast<size_t>(n)]; k < first_run[static_cast<size_t>(n) + 1];
             ++k) {
            const Run& r = runs[k];
            std::memcpy(&screen[r.at], &run_cells[r.src], r.n * 2);
            written += r.n;
        }
        if (terminal && (n + 1) % show_every == 0) encoder.frame(screen.data());
    }
    CALLGRIND_TOGGLE_COLLECT;

    marker("end");
    uint32_t sum = 0;
    for (uint16_t c : screen) sum = sum * 31 + c;
    std::fprintf(stderr, "cells written %.1f per move; screen checksum %08x\n",
                 moves ? double(written) / double(moves) : 0.0, sum);
    return 0;
}
