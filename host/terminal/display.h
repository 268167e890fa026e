// The emulated screen drawn in the terminal: code page 437 glyphs (the
// terminal's line-drawing set where the locale is not UTF-8), the adapter's
// colours and attributes as the terminal can show them, the hardware cursor,
// 40-column modes at double width.
//
// A frame reads the display state once, compares video memory with what was
// last shown a row at a time, skips the rows that did not change, and turns
// the changed cells into terminal bytes through tables built once per
// display setting (glyphs per code page 437 byte, escape sequences per
// attribute byte); the frame goes to the terminal in one write(). Every
// byte, the set-up and the give-back too, comes from the terminal's
// terminfo entry, read once at the start.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/frame_bytes.h"
#include "host/terminal/palette.h"
#include "pc/video_bios.h"

struct screen;

namespace vyx::host {

class Display {
  public:
    // The part of the emulated screen shown and where it goes on the
    // terminal: rows `top`.. and columns `left`.. (0-based), `rows` x `cols`
    // of them (0: as many as the screen has from there), drawn from
    // terminal row `term_row`, column `term_col` (0-based; a 40-column
    // screen's cells are two terminal columns wide). The whole screen at
    // the terminal's top left unless a view chooser says otherwise. With
    // `cells` set, those (`rows` x `cols`, row by row) are drawn instead of
    // the screen's, and no cursor (an overview of the screen, say).
    struct View {
        int top = 0, left = 0;
        int rows = 0, cols = 0;
        int term_row = 0, term_col = 0;
        const uint16_t* cells = nullptr;
        bool operator==(const View&) const = default;
    };
    // What a frame starts from, for choosing the view.
    struct FrameInfo {
        int screen_rows = 0, screen_cols = 0;  // the emulated screen (0 rows: graphics)
        int term_rows = 0, term_cols = 0;
        int cursor_row = -1, cursor_col = -1;  // 0-based; -1 when no cursor is shown
        int cell_width = 1;                    // terminal columns per cell
    };
    using ViewChooser = std::function<View(const FrameInfo&)>;
    // A cell drawn over the view (an edge mark, say), at a 0-based cell of
    // the view: code page 437 character low, attribute high.
    struct OverlayCell {
        int row = 0, col = 0;
        uint16_t cell = 0;
        bool operator==(const OverlayCell&) const = default;
    };

    // Sets the terminal `tty_fd` up from its terminfo entry (raw input, no
    // echo; enter_bytes); false when the terminal cannot be driven (its type
    // unknown, or no cursor moves to a given cell), having written nothing
    // to it and left its mode alone. The mode it had is the caller's to set
    // back when the display stops.
    bool start(int tty_fd);
    // (User-provided, so that no way of making a Display zeroes the styles'
    // storage.)
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    // Gives the terminal back: its modes as a way out resets them
    // (restore_bytes, with the line-drawing set off), then leave_bytes.
    void stop();
    // What sets the terminal up for a screen (the line-drawing set enabled,
    // the alternate screen, the whole screen as the scrolling region, plain
    // attributes, no insert mode, the right margin as terminfo has it, the
    // keypad's own mode) and what gives it back (the cursor to the start of
    // the last line, the main screen, the keypad's mode): the bytes the
    // screen library sends for these, from the same capabilities, for the
    // terminal's present size.
    std::string enter_bytes() const;
    std::string leave_bytes() const;
    bool active() const { return active_; }
    bool utf8() const { return utf8_; }
    ColourMode colour_mode() const { return colour_mode_; }
    // Whether the terminal's own colours would shorten the frames: in the
    // 256-colour and direct forms, an adapter colour that one of the
    // terminal's 16 is exactly goes out as that colour's short code.
    bool uses_terminal_palette() const {
        return colour_mode_ == ColourMode::INDEXED || colour_mode_ == ColourMode::DIRECT;
    }
    // What the terminal has said of its colours: from the next frame on the
    // cells go out in the looks this gives (the same colours, shorter codes
    // where it can), the cells shown in a style that changes sent again.
    void set_terminal_palette(const TerminalPalette& palette) {
        terminal_palette_ = palette;
        ++terminal_palette_changes_;
    }

    // Draws what changed since the last frame and sends it.
    void draw();
    // Forgets what the terminal shows, so the next draw repaints everything.
    void invalidate();
    // The terminal has a new size (after SIGWINCH).
    void resize();
    // A terminal cell (0-based) as a cell of the emulated screen, clamped to
    // the part shown.
    void screen_cell(int term_row, int term_col, int& row, int& col) const;
    // Whether the terminal cell (0-based) shows a cell of the emulated screen:
    // not in the margin of a larger terminal, nor anywhere while the notice
    // that the terminal is too small is up.
    bool shows(int term_row, int term_col) const;
    // Whether a notice stands in for the screen (too small a terminal, a
    // graphics screen), or nothing has been drawn yet.
    bool notice() const { return !layout_.fits; }

    // Chooses the view at each frame (none: the whole screen at 0, 0).
    void set_view_chooser(ViewChooser chooser) { chooser_ = std::move(chooser); }
    // The view of the last frame, resolved to the rows and columns shown.
    const View& view() const { return layout_.view; }
    // Cells drawn over the view from the next frame on.
    void set_overlay(std::vector<OverlayCell> cells);

    // Bytes that turn mouse reporting off, reset colours, show the cursor
    // and leave the alternate screen: sent on every way out, from a signal
    // handler too.
    const std::string& restore_bytes() const { return restore_; }
    // Bytes the last frame sent (for the benchmarks).
    size_t last_frame_bytes() const { return last_frame_bytes_; }

  private:
    struct Layout {
        int rows = -1, cols = -1, term_rows = -1, term_cols = -1;
        bool blink = false, fits = false;
        ScreenKind kind = ScreenKind::COLOUR;
        View view;
        bool operator==(const Layout&) const = default;
    };
    // A glyph as terminal bytes, in the line-drawing set or not.
    struct Glyph {
        char bytes[8] = {' '};  // up to 4 used; 8 so that they are copied as one word
        uint8_t size = 1;
        bool line_set = false;
    };
    // A style change's bytes in a block of fixed size, so that it is
    // copied as whole words; `size` of them count.
    template <size_t N>
    struct Block {
        char bytes[N] = {};
        uint8_t size = 0;
        bool set(std::string_view s) {
            if (s.size() > N) return false;
            if (!s.empty()) std::memcpy(bytes, s.data(), s.size());
            size = static_cast<uint8_t>(s.size());
            return true;
        }
        // "CSI a m", or "CSI a;b m" (parameters of at most
        // MAX_COLOUR_PARAMETERS bytes each).
        void set_colours(std::string_view a, std::string_view b) {
            char* o = bytes;
            *o++ = '\033';
            *o++ = '[';
            if (!a.empty()) std::memcpy(o, a.data(), a.size());
            o += a.size();
            if (!b.empty()) {
                *o++ = ';';
                std::memcpy(o, b.data(), b.size());
                o += b.size();
            }
            *o++ = 'm';
            size = static_cast<uint8_t>(o - bytes);
        }
    };
    // The longest colour parameters a change of colours keeps ("38;2;170;0;0"
    // is 12 bytes; a colon form a little more).
    static constexpr size_t MAX_COLOUR_PARAMETERS = 21;
    static_assert(2 + 2 * MAX_COLOUR_PARAMETERS + 2 <= 48, "a change of both colours fits its block");
    struct Style {
        int fg_key = -1, bg_key = -1;  // the colours, to compare (-1: none set)
        bool blank = false;  // the glyph is not shown
        bool plain = false;  // `bytes` is one "CSI 0;...m"
        int flags = 0;       // bold, underline, blink, reverse
        std::string bytes;   // sets the look from any other
        // `bytes` again where it fits (size 0: it does not).
        Block<64> whole;
        // From another plain style with the same attributes: the foreground
        // alone ("CSI 31m"), the background alone, both ("CSI 31;44m").
        Block<48> colours[3];
    };

    // The rest of the start, on a terminal that can show a screen.
    void started();
    void read_terminal();
    void build_glyphs();
    // Starts a table of styles for `setting`: each style is made when it is
    // first used (a screen uses a few of the 256), by make_style_of.
    void build_styles(const LookSetting& setting);
    void make_style_of(int attr);
    bool style_made(int attr) const { return change_key_[static_cast<size_t>(attr)] != 0; }
    // The colour codes of the terminal's setaf and setab, each expanded once
    // per table of styles (the table's 256 styles share a few dozen
    // colours): per colour number, foreground and background, an index into
    // `codes` (-1: not yet), which keep their place as more are added (a
    // style being made holds views of them).
    struct ColourCodes {
        std::array<std::array<int16_t, 256>, 2> at;
        std::deque<std::string> codes;
        ColourCodes() { clear(); }
        void clear() {
            for (auto& a : at) a.fill(-1);
            codes.clear();
        }
    };
    Style make_style(const Look& look, ColourCodes& codes) const;
    void set_style(int attr);
    // The change from the style of `from` (-1: unknown) to that of `attr`
    // written at `o` (room for `style_room_` bytes); returns the end.
    // The style of `from` made; null, and nothing written, when the style
    // of `attr` is not made yet.
    char* put_style(char* o, int from, int attr) {
        const Style& s = style(static_cast<size_t>(attr));
        // A style not made has the key 0, which differs from any made one
        // in its class.
        const uint32_t differ =
            from >= 0 ? change_key_[static_cast<size_t>(from)] ^ change_key_[static_cast<size_t>(attr)]
                      : ~0u;
        if (differ >> 16 != 0) {
            if (!style_made(attr)) return nullptr;
            return put_whole_style(o, s);
        }
        // Between plain styles with the same attributes only the colours
        // that differ are sent.
        const int change =
            ((differ & 0xFF00) != 0 ? CHANGE_FG : 0) | ((differ & 0xFF) != 0 ? CHANGE_BG : 0);
        if (change == 0) return o;
        const Block<48>& b = s.colours[change - 1];
        std::memcpy(o, b.bytes, sizeof b.bytes);
        return o + b.size;
    }
    char* put_whole_style(char* o, const Style& s);
    void draw_notice(const Layout& l);
    // A frame in its three steps. The layout: what the display shows now and
    // the part of it the view chooser picks, fitted to the terminal (`info`
    // receives what the chooser was given).
    Layout layout_of(const pc::DisplayState& d, FrameInfo& info) const;
    // The rows: each that differs from what the terminal shows is sent.
    void draw_rows(const pc::DisplayState& d, const Layout& l);
    // Row `r` of the view as shown: video memory (`memory`, `size` bytes),
    // or the chooser's own cells, with the overlay drawn over it.
    const uint8_t* row_cells(const pc::DisplayState& d, const Layout& l, int r,
                             const uint8_t* memory, uint32_t size);
    // The cursor: placed, shown or hidden, and its shape.
    void draw_cursor(const pc::DisplayState& d, const Layout& l, const FrameInfo& info);
    void draw_row(int r, const uint8_t* cells, uint8_t* shown, bool all);
    void put_cell(uint16_t cell, int term_row, int term_col);
    // The changed cells c..end-1 of a row (the terminal's cursor at the
    // first): each with its checks, or, for the usual run, without them.
    void put_run(const uint8_t* cells, int c, int end, int term_row);
    // The cells from `c` on: up to `end`, or to the first whose style is not
    // made yet (`c` is left there).
    char* put_plain_run(char* o, const uint8_t* cells, int& c, int end);
    void move_to(int term_row, int term_col);
    // The ANSI cursor move to `term_row`, `term_col` written at `o` (room
    // for MOVE_ROOM bytes); returns the end.
    char* put_move(char* o, int term_row, int term_col);
    static constexpr size_t MOVE_ROOM = 32;
    void set_line_set(bool on);
    void place_cursor(int row, int col, bool visible, uint8_t shape_start, uint8_t shape_end,
                      int height);
    void reset_frame_state();

    bool active_ = false;  // the terminal is set up
    int tty_fd_ = -1;
    bool utf8_ = false;
    ColourMode colour_mode_ = ColourMode::MONO;
    TerminalPalette terminal_palette_;
    uint32_t terminal_palette_changes_ = 0;
    int term_rows_ = 0, term_cols_ = 0;
    ViewChooser chooser_;
    std::vector<OverlayCell> overlay_;
    bool overlay_changed_ = false;

    // Terminal capabilities, padding removed.
    struct Caps {
        std::string cup, clear, sgr0, smacs, rmacs, civis, cnorm, cvvis, cursor_style;
        std::string bold, smul, blink, rev, setaf_template, setab_template;
        // Setting the terminal up and giving it back.
        std::string enacs, smcup, rmcup, csr, rmso, rmul, rmir, smam, rmam, rmkx;
        bool am = false;
        int colours = -1;  // terminfo's count; -1: none it can set
        bool ansi_cup = false, last_cell_scrolls = false, repeat = false;
    } caps_;
    std::string restore_;

    // Tables of the current display setting.
    std::array<Glyph, 256> glyphs_{};
    // The styles, each made in its place when first used (the storage is
    // left alone until then: of its 66 KiB a screen touches a few pages).
    alignas(Style) unsigned char styles_[256][sizeof(Style)];
    std::array<bool, 256> style_built_{};  // a Style lives at styles_[a]
    Style& style(size_t a) { return *std::launder(reinterpret_cast<Style*>(styles_[a])); }
    const Style& style(size_t a) const {
        return *std::launder(reinterpret_cast<const Style*>(styles_[a]));
    }
    std::array<bool, 256> blank_{};  // style(a).blank, close together
    // What a change from one style to another compares, per style made (0:
    // not made). Plain styles of one class (the same attributes, the same
    // colours set) change into each other by their colours alone: the class
    // in bits 16-21, and each colour as its index among the table's distinct
    // ones, foreground in bits 8-15, background in 0-7. A style that is not
    // plain has a class of its own (bit 30 and its attribute), so that a
    // change into it always sends the whole.
    std::array<uint32_t, 256> change_key_{};
    std::vector<int> fg_keys_, bg_keys_;  // the distinct colours, in order of first use
    static constexpr uint8_t CHANGE_FG = 1, CHANGE_BG = 2;
    ColourCodes codes_;
    // The most bytes put_style writes (or overwrites) for the styles made.
    size_t style_room_ = 0;
    bool plain_reset_ = false;  // the terminal's reset is plain SGR
    LookSetting styles_for_{};
    uint32_t styles_palette_ = 0;  // terminal_palette_changes_ when they were built
    TerminalPalette styles_terminal_palette_;  // and terminal_palette_ then
    // Notes the styles made so far that show otherwise with the terminal's
    // colours as they are now told (an approximate colour that now goes out
    // as the terminal's own, exact): the cells in them are sent again at the
    // next frame. A colour already shown exactly (black and white of the
    // 256, any direct colour) is not sent again for a shorter code alone.
    void note_restyled();
    std::array<bool, 256> restyled_{};
    bool restyle_pending_ = false;
    bool styles_valid_ = false;

    // What the terminal shows now.
    Layout layout_;
    std::vector<uint8_t> shown_;  // the view's cells as last drawn, as in video memory
    bool shown_valid_ = false;
    std::vector<uint8_t> row_scratch_;
    std::vector<uint64_t> changed_;  // a row's changed cells, a bit each
    int style_now_ = -1;  // attribute whose style is set; -1 unknown
    int line_set_now_ = -1;
    int cur_row_ = -1, cur_col_ = -1;  // where the terminal's cursor is; -1 unknown
    int cursor_visible_now_ = -1;      // 0 hidden, 1 underline, 2 block; -1 unknown
    int cursor_shape_sent_ = -1;
    FrameBytes frame_;
    size_t last_frame_bytes_ = 0;
};

}  // namespace vyx::host
