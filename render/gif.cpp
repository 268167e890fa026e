#include "render/gif.h"

#include <algorithm>
#include <unordered_map>

namespace vyx::render {

namespace {

constexpr int MAX_CODE_BITS = 12;
constexpr uint8_t DISPOSE_NOTHING = 1 << 2;  // a frame stays under the next
// A frame shows at least 2 hundredths: players treat shorter ones as 10.
constexpr uint64_t MIN_DELAY_CS = 2;

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

// Codes of variable width packed from the low bit up, in sub-blocks of at
// most 255 bytes.
class CodeWriter {
  public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}
    void put(unsigned code, int bits) {
        buffer_ |= uint32_t(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            byte(uint8_t(buffer_ & 0xFF));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    void finish() {
        if (count_ > 0) byte(uint8_t(buffer_ & 0xFF));
        flush();
        out_.push_back(0);  // block terminator
    }

  private:
    void byte(uint8_t b) {
        block_.push_back(b);
        if (block_.size() == 255) flush();
    }
    void flush() {
        if (block_.empty()) return;
        out_.push_back(uint8_t(block_.size()));
        out_.insert(out_.end(), block_.begin(), block_.end());
        block_.clear();
    }
    std::vector<uint8_t>& out_;
    std::vector<uint8_t> block_;
    uint32_t buffer_ = 0;
    int count_ = 0;
};

// LZW as GIF uses it: a clear code first, codes one bit wider than the
// palette's index at the start, growing to 12 bits, the table started
// afresh when full.
void lzw(std::vector<uint8_t>& out, const std::vector<uint8_t>& indices, int min_bits) {
    out.push_back(uint8_t(min_bits));
    CodeWriter w(out);
    const unsigned clear = 1u << min_bits, end = clear + 1;
    std::unordered_map<uint32_t, unsigned> table;
    unsigned next = end + 1;
    int bits = min_bits + 1;
    w.put(clear, bits);
    if (indices.empty()) {
        w.put(end, bits);
        w.finish();
        return;
    }
    unsigned prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const uint32_t key = uint32_t(prefix) << 8 | indices[i];
        auto it = table.find(key);
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        w.put(prefix, bits);
        table.emplace(key, next++);
        // The decoder widens one code later than it adds: past 2^bits.
        if (next > (1u << bits) && bits < MAX_CODE_BITS) ++bits;
        if (next == (1u << MAX_CODE_BITS)) {
            w.put(clear, bits);
            table.clear();
            next = end + 1;
            bits = min_bits + 1;
        }
        prefix = indices[i];
    }
    w.put(prefix, bits);
    w.put(end, bits);
    w.finish();
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle holding every pixel that differs; the whole image
// when there is no previous one of that size; one pixel when none differs
// (a frame must hold an image).
Box changed_box(const Image& now, const Image* before) {
    if (before == nullptr || before->width != now.width || before->height != now.height)
        return {0, 0, now.width, now.height};
    int x0 = now.width, y0 = now.height, x1 = -1, y1 = -1;
    for (int y = 0; y < now.height; ++y) {
        const uint8_t* a = &now.rgb[size_t(y) * now.width * 3];
        const uint8_t* b = &before->rgb[size_t(y) * now.width * 3];
        if (std::equal(a, a + now.width * 3, b)) continue;
        y0 = std::min(y0, y);
        y1 = y;
        for (int x = 0; x < now.width; ++x) {
            if (std::equal(a + x * 3, a + x * 3 + 3, b + x * 3)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
    }
    if (x1 < 0) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

uint32_t rgb_at(const Image& im, int x, int y) { return im.pixel(x, y); }

long distance(uint32_t a, uint32_t b) {
    long dr = long(a >> 16) - long(b >> 16), dg = long((a >> 8) & 0xFF) - long((b >> 8) & 0xFF),
         db = long(a & 0xFF) - long(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}

void frame(std::vector<uint8_t>& out, const Image& im, const Box& box, uint64_t delay_ns) {
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint8_t> index;
    std::vector<uint8_t> indices;
    indices.reserve(size_t(box.w) * box.h);
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint32_t c = rgb_at(im, x, y);
            auto it = index.find(c);
            if (it == index.end()) {
                if (colours.size() < 256) {
                    it = index.emplace(c, uint8_t(colours.size())).first;
                    colours.push_back(c);
                } else {
                    size_t best = 0;
                    for (size_t i = 1; i < colours.size(); ++i)
                        if (distance(colours[i], c) < distance(colours[best], c)) best = i;
                    it = index.emplace(c, uint8_t(best)).first;
                }
            }
            indices.push_back(it->second);
        }
    }
    int bits = 1;
    while ((1u << bits) < colours.size()) ++bits;
    // Graphic control: how long it shows, and that it stays under the next.
    const uint64_t cs = std::max<uint64_t>(MIN_DELAY_CS, (delay_ns + 5'000'000) / 10'000'000);
    out.insert(out.end(), {0x21, 0xF9, 0x04, DISPOSE_NOTHING});
    put16(out, unsigned(std::min<uint64_t>(cs, 0xFFFF)));
    out.insert(out.end(), {0x00, 0x00});
    // The image, with a colour table of its own.
    out.push_back(0x2C);
    put16(out, unsigned(box.x));
    put16(out, unsigned(box.y));
    put16(out, unsigned(box.w));
    put16(out, unsigned(box.h));
    out.push_back(uint8_t(0x80 | (bits - 1)));
    for (size_t i = 0; i < (size_t(1) << bits); ++i) {
        const uint32_t c = i < colours.size() ? colours[i] : 0;
        out.insert(out.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    lzw(out, indices, std::max(2, bits));
}

}  // namespace

GifStream::GifStream(std::function<void(const std::vector<uint8_t>&)> out) : out_(std::move(out)) {
    std::vector<uint8_t> head = {'G', 'I', 'F', '8', '9', 'a'};
    put16(head, 1);
    put16(head, 1);
    head.insert(head.end(), {0x00, 0x00, 0x00});  // no global colour table
    head.insert(head.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03,
                             0x01, 0x00, 0x00, 0x00});
    out_(head);
}

void GifStream::add(const Still& s) {
    if (s.image.width == 0 || s.image.height == 0) return;
    width_ = std::max(width_, s.image.width);
    height_ = std::max(height_, s.image.height);
    std::vector<uint8_t> bytes;
    frame(bytes, s.image, changed_box(s.image, have_before_ ? &before_ : nullptr), s.delay_ns);
    out_(bytes);
    before_ = s.image;
    have_before_ = true;
}

void GifStream::finish() { out_({0x3B}); }

std::vector<uint8_t> GifStream::size_patch() const {
    std::vector<uint8_t> v;
    put16(v, unsigned(width_));
    put16(v, unsigned(height_));
    return v;
}

std::vector<uint8_t> encode_gif(const std::vector<Still>& stills) {
    std::vector<uint8_t> out;
    GifStream gif([&out](const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
    for (const Still& s : stills) gif.add(s);
    gif.finish();
    const std::vector<uint8_t> size = gif.size_patch();
    std::copy(size.begin(), size.end(), out.begin() + GifStream::SIZE_AT);
    return out;
}

}  // namespace vyx::render
