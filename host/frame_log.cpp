/*
 * Turns the running PC's screen into a byte stream and back. On the writing side, a frame callback
 * snapshots the display, encodes it and passes the bytes to the caller's sink. On the reading
 * side, one parser takes a whole log in memory and another pulls frames from a FILE; both share
 * the same head and cell decoders, so they accept the same records. The encoder's field order, the
 * width table and the decoder's indices describe one layout and must change together.
 */
#include "host/frame_log.h"

#include <cstring>
#include <memory>

#include "pc/record.h"

namespace vyx::host {

namespace {

constexpr std::string_view MAGIC = "vyx-frames 1\n";
// Frames are taken at most this often while the program is busy, as a
// terminal shows them.
constexpr uint64_t FRAME_NS = pc::NS_PER_SECOND / 60;
// These bound what a record can make a reader allocate: at most 100 x 200 = 20000 cells, or 40000
// bytes.
constexpr int MAX_ROWS = 100, MAX_COLS = 200;

// Low byte first, whatever the machine's own order: 0x1234 in 2 bytes goes out as 34 12. Bits
// above the width are dropped.
void put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

struct Cursor {
    std::string_view bytes;
    size_t at = 0;
    // When fewer than `n` bytes are left it returns false and changes neither `v` nor the
    // position.
    bool take(uint64_t& v, int n) {
        if (bytes.size() - at < size_t(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<uint8_t>(bytes[at + size_t(i)])) << (8 * i);
        at += size_t(n);
        return true;
    }
};

}  // namespace

// The time counts too, so the same screen at two moments makes two unequal frames.
bool Frame::operator==(const Frame& o) const {
    const pc::DisplayState &a = display, &b = o.display;
    return at_ns == o.at_ns && adapter == o.adapter && cells == o.cells && a.text == b.text && a.mode == b.mode &&
           a.rows == b.rows && a.cols == b.cols && a.page == b.page && a.start == b.start &&
           a.char_height == b.char_height && a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col &&
           a.cursor_start == b.cursor_start && a.cursor_end == b.cursor_end &&
           a.cursor_visible == b.cursor_visible && a.blink == b.blink;
}

Frame current_frame() {
    Frame f;
    f.at_ns = pc::now_ns();
    f.adapter = pc::config().adapter;
    f.display = pc::display_state();
    // A graphics mode leaves `cells` empty, which the log records as a cell count of 0.
    if (!f.display.text) return f;
    const uint8_t* memory = pc::video_memory();
    const uint32_t size = pc::video_size();
    f.cells.assign(size_t(f.display.rows) * size_t(f.display.cols), 0);
    for (size_t i = 0; i < f.cells.size(); ++i) {
        const uint32_t at = f.display.start + uint32_t(i * 2);
        // Cells that would lie past the end of video memory keep the 0 they were assigned. In 80
        // columns, row 1 column 0 is i = 80, read at start + 160.
        if (at + 1 < size) f.cells[i] = uint16_t(memory[at] | memory[at + 1] << 8);
    }
    return f;
}

std::string frame_log_start() { return std::string(MAGIC); }

// time 8, adapter 1, text 1, mode 1, cursor start 1, cursor end 1, cursor
// shown 1, blink 1, rows 2, columns 2, page 1, start 4, character height 1,
// cursor row 2, cursor column 2, cells 4, then the cells, 2 each.
std::string encode_frame(const Frame& f) {
    const pc::DisplayState& d = f.display;
    std::string out;
    put(out, f.at_ns, 8);
    put(out, static_cast<uint64_t>(f.adapter), 1);
    put(out, d.text, 1);
    put(out, d.mode, 1);
    put(out, d.cursor_start, 1);
    put(out, d.cursor_end, 1);
    put(out, d.cursor_visible, 1);
    put(out, d.blink, 1);
    put(out, uint64_t(d.rows), 2);
    put(out, uint64_t(d.cols), 2);
    put(out, uint64_t(d.page), 1);
    put(out, d.start, 4);
    put(out, uint64_t(d.char_height), 1);
    put(out, uint64_t(d.cursor_row), 2);
    put(out, uint64_t(d.cursor_col), 2);
    put(out, f.cells.size(), 4);
    for (uint16_t c : f.cells) put(out, c, 2);
    return out;
}

namespace {

constexpr int FIELD_COUNT = 15;
// In the order encode_frame writes them; decode_head picks fields by their index here. They add up
// to 29 bytes, and the 4-byte cell count makes the 33 of HEAD_BYTES.
constexpr int FIELD_WIDTHS[FIELD_COUNT] = {8, 1, 1, 1, 1, 1, 1, 1, 2, 2, 1, 4, 1, 2, 2};
// The fields and the cell count before the cells.
constexpr size_t HEAD_BYTES = 8 + 7 + 2 + 2 + 1 + 4 + 1 + 2 + 2 + 4;

std::string cut_short(size_t index) { return "frame " + std::to_string(index) + " is cut short or malformed"; }

// Decodes a frame's head; the number of cells that follow in `count`.
bool decode_head(std::string_view head, Frame& f, uint64_t& count) {
    Cursor in{head, 0};
    uint64_t v[FIELD_COUNT] = {};
    // The results of take() can go unchecked because both callers pass exactly HEAD_BYTES bytes.
    for (int i = 0; i < FIELD_COUNT; ++i) in.take(v[i], FIELD_WIDTHS[i]);
    in.take(count, 4);
    // Checked before anything is stored, so the cast to Adapter gets a value in range and a
    // refused head leaves `f` untouched. A count is either 0 or rows x columns: 25 x 80 needs
    // 2000.
    if (v[1] > uint64_t(pc::Adapter::MCGA) || v[8] > MAX_ROWS || v[9] > MAX_COLS ||
        (count != 0 && count != v[8] * v[9]))
        return false;
    pc::DisplayState& d = f.display;
    f.at_ns = v[0];
    f.adapter = static_cast<pc::Adapter>(v[1]);
    d.text = v[2] != 0;
    d.mode = uint8_t(v[3]);
    d.cursor_start = uint8_t(v[4]);
    d.cursor_end = uint8_t(v[5]);
    d.cursor_visible = v[6] != 0;
    d.blink = v[7] != 0;
    d.rows = int(v[8]);
    d.cols = int(v[9]);
    d.page = int(v[10]);
    d.start = uint32_t(v[11]);
    d.char_height = int(v[12]);
    d.cursor_row = int(v[13]);
    d.cursor_col = int(v[14]);
    return true;
}

// The caller must have made sure that `bytes` holds 2 * `count` bytes.
void decode_cells(std::string_view bytes, Frame& f, size_t count) {
    f.cells.resize(count);
    for (size_t i = 0; i < count; ++i)
        f.cells[i] = uint16_t(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
}

}  // namespace

// A log with nothing after its first line is valid and gives an empty vector. A fault in any frame
// discards the ones before it.
std::optional<std::vector<Frame>> parse_frame_log(std::string_view bytes, std::string& error) {
    if (bytes.substr(0, MAGIC.size()) != MAGIC) {
        error = "not a frame log (it starts with \"vyx-frames 1\")";
        return std::nullopt;
    }
    size_t at = MAGIC.size();
    std::vector<Frame> frames;
    while (at < bytes.size()) {
        Frame f;
        uint64_t count = 0;
        // The order matters: the head's length is tested first, so the later subtraction cannot
        // wrap, and `count` is set by decode_head before it is used.
        if (bytes.size() - at < HEAD_BYTES || !decode_head(bytes.substr(at, HEAD_BYTES), f, count) ||
            bytes.size() - at - HEAD_BYTES < count * 2) {
            error = cut_short(frames.size() + 1);
            return std::nullopt;
        }
        at += HEAD_BYTES;
        decode_cells(bytes.substr(at, count * 2), f, size_t(count));
        at += size_t(count) * 2;
        frames.push_back(std::move(f));
    }
    return frames;
}

// Once the end or a fault is reached, `done_` makes every later call return false without reading.
bool FrameLogReader::next(Frame& f) {
    if (done_) return false;
    auto read = [this](char* to, size_t n) { return std::fread(to, 1, n, in_); };
    if (!started_) {
        started_ = true;
        char magic[MAGIC.size()];
        if (read(magic, sizeof magic) != sizeof magic || std::string_view(magic, sizeof magic) != MAGIC) {
            error_ = "not a frame log (it starts with \"vyx-frames 1\")";
            done_ = true;
            return false;
        }
    }
    char head[HEAD_BYTES];
    const size_t got = read(head, sizeof head);
    // Only an end of file exactly between records is a clean end; a partial head or a read error
    // falls through to the error below.
    if (got == 0 && std::feof(in_)) {
        done_ = true;
        return false;
    }
    // Callers may pass the same Frame again, so what the last one held is cleared first.
    f = Frame{};
    uint64_t count = 0;
    std::string cells;
    if (got != sizeof head || !decode_head(std::string_view(head, sizeof head), f, count)) {
        error_ = cut_short(count_ + 1);
        done_ = true;
        return false;
    }
    cells.resize(size_t(count) * 2);
    if (read(cells.data(), cells.size()) != cells.size()) {
        error_ = cut_short(count_ + 1);
        done_ = true;
        return false;
    }
    decode_cells(cells, f, size_t(count));
    ++count_;
    return true;
}

void log_frames_next_session(std::function<void(std::string_view)> sink) {
    // std::function copies its callable, so the sink is held by a shared pointer: every copy of
    // the callback then writes to the same sink and its state.
    auto shared = std::make_shared<std::function<void(std::string_view)>>(std::move(sink));
    (*shared)(frame_log_start());
    // The callback ignores its argument, since current_frame reads the PC time itself.
    pc::watch_frames_next_session([shared](uint64_t) { (*shared)(encode_frame(current_frame())); }, FRAME_NS);
}

}  // namespace vyx::host
