/*
 * Turns frames into terminal output by comparing each with the one before. frame() has the screen
 * rendered to rows, sends those that differ from shown_ with a cursor move before each, and wraps
 * the result as one JSON line. Since shown_, its sizes and start_ carry over between calls, one
 * CastWriter serves one session, its frames given in time order. asciicast() goes through the
 * frames twice, because the header with the largest size comes first.
 */
#include "tools/export/cast.h"

#include <algorithm>
#include <cstdio>

#include "render/render.h"
#include "render/text.h"

namespace vyx::tools {

namespace {

render::Screen screen_of(const host::Frame& f) {
    render::Screen s;
    s.adapter = f.adapter;
    s.display = f.display;
    s.cells = f.cells;
    return s;
}

// The rows of an ANSI rendering, each as it is sent (no line end).
std::vector<std::string> ansi_rows(const host::Frame& f) {
    std::vector<std::string> rows;
    if (!f.display.text) return rows;
    std::string all = render::ansi_text(screen_of(f), render::AnsiColours::direct);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        rows.push_back(all.substr(at, end - at));
        // Steps over the line end, so "a\n\nb\n" gives "a", "" and "b": an empty row keeps its
        // index, which frame() uses as the screen row, and the last line end adds none.
        at = end + 1;
    }
    return rows;
}

// Terminals count from 1, so row 0, column 0 becomes "\033[1;1H".
std::string move_to(int row, int col) { return "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; }

}  // namespace

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Unsigned, or bytes from 0x80 up could count as negative, fall below 0x20 and be escaped
        // instead of passing through.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;  // UTF-8 passes as it is
                }
        }
    }
    return out + "\"";
}

CastWriter::CastWriter(int width, int height, const std::string& title) {
    header_ = "{\"version\": 2, \"width\": " + std::to_string(std::max(width, 1)) + ", \"height\": " +
              std::to_string(std::max(height, 1)) + ", \"title\": " + json_string(title) +
              ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
}

std::string CastWriter::frame(const host::Frame& f) {
    if (first_) {
        first_ = false;
        start_ = f.at_ns;
    }
    std::vector<std::string> rows = ansi_rows(f);
    std::string data;
    // A new size or a graphics mode: the screen starts afresh.
    if (f.display.rows != shown_rows_ || f.display.cols != shown_cols_ || rows.empty()) {
        data += "\033[0m\033[2J";
        // With the terminal cleared, the old rows must be forgotten, or a row equal to its old
        // self would be skipped and stay blank.
        shown_.clear();
        shown_rows_ = f.display.rows;
        shown_cols_ = f.display.cols;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r < shown_.size() && shown_[r] == rows[r]) continue;
        data += move_to(int(r), 0) + rows[r];
    }
    shown_ = std::move(rows);
    const pc::DisplayState& d = f.display;
    // Placed anew with every frame, as writing rows moves the terminal's cursor.
    if (d.text && d.cursor_visible && d.cursor_row < d.rows && d.cursor_col < d.cols)
        data += move_to(d.cursor_row, d.cursor_col) + "\033[?25h";
    else
        data += "\033[?25l";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", double(f.at_ns - start_) / 1e9);
    return "[" + std::string(seconds) + ", \"o\", " + json_string(data) + "]\n";
}

std::string asciicast(const std::vector<host::Frame>& frames, const std::string& title) {
    int width = 1, height = 1;
    for (const host::Frame& f : frames) {
        width = std::max(width, f.display.cols);
        height = std::max(height, f.display.rows);
    }
    CastWriter writer(width, height, title);
    std::string out = writer.header();
    for (const host::Frame& f : frames) out += writer.frame(f);
    return out;
}

}  // namespace vyx::tools
