// vyx-export: a recording of the demo becomes an asciicast whose every line
// is JSON of the player's format, and an animated GIF whose frames, read
// back by another program, are the renderer's pictures of the screens.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "host/frame_log.h"
#include "render/png.h"
#include "render/render.h"
#include "tests/support/folder_test.h"
#include "tests/terminal/tmux.h"
#include "tools/export/cast.h"
#include "tools/export/stills.h"
#include "vyx/version.h"

namespace vyx::testing {
namespace {

// Checks exported files end to end: a step writes its input into dir_, shell_output runs the built
// tool and waits for it to finish, and a separate reader then takes the result apart. Casts are
// read line by line with the small JSON reader below, which has a test of its own so that its
// verdicts can be relied on. GIFs are decoded by ImageMagick and compared image for image with
// what was encoded or with the log rendered in-process. The last tests need no fixture: one
// round-trips the frame log in memory, the other asks each tool for its version.
const std::string EXPORT = VYX_BINARY_DIR "/tools/vyx-export";
// Joined by the preprocessor's literal concatenation, so VYX_BINARY_DIR must expand to a string
// literal. The tests change to this folder first because they start the demo as ./vyx_demo.
const std::string DEMO_DIR = VYX_BINARY_DIR "/demo";

// ---------------------------------------------------------------- a small JSON reader

struct Json;
using JsonArray = std::vector<Json>;
using JsonObject = std::map<std::string, Json>;
// The aliases above may name Json while it is still incomplete; the recursion ends here, where the
// arrays and objects hold further Json values.
struct Json {
    // Every number is a double, so the tests compare even the version and the width as doubles.
    // std::get throws when the value is of another kind, which gtest reports as a failure. A
    // default Json is null, the first alternative.
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;
};

// Strict JSON (RFC 8259) for one value filling `text`; nullopt when it is not.
class JsonReader {
  public:
    explicit JsonReader(const std::string& text) : s_(text) {}
    // A value followed by anything but white space is refused: "[1] 2" parses up to the bracket,
    // the space is skipped, and at_ stands at 4 of 5.
    std::optional<Json> whole() {
        auto v = value();
        space();
        if (!v || at_ != s_.size()) return std::nullopt;
        return v;
    }

  private:
    void space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }
    // White space before the character is consumed even when the answer is false, which does no
    // harm between tokens.
    bool eat(char c) {
        space();
        if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
        return false;
    }
    // The first character alone decides the kind, so the reader never has to go back. On success
    // at_ stands just past the value; on failure the whole parse is given up and at_ no longer
    // matters.
    std::optional<Json> value() {
        space();
        if (at_ >= s_.size()) return std::nullopt;
        char c = s_[at_];
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') {
            auto str = string();
            if (!str) return std::nullopt;
            return Json{*str};
        }
        // Only the word itself is compared, so "nullx" reads as null here, and the left-over x is
        // refused by the caller. The comma operator moves at_ past the word before v is returned.
        for (auto [word, v] : {std::pair{"true", Json{true}}, {"false", Json{false}}, {"null", Json{nullptr}}})
            if (s_.compare(at_, std::strlen(word), word) == 0) return at_ += std::strlen(word), v;
        return number();
    }
    std::optional<Json> object() {
        ++at_;
        JsonObject o;
        if (eat('}')) return Json{o};
        // A key must follow each comma, so {"a":1,} fails in string() at the closing brace.
        // string() does not skip white space itself, hence the space() before it.
        do {
            space();
            auto key = string();
            if (!key || !eat(':')) return std::nullopt;
            auto v = value();
            if (!v) return std::nullopt;
            // A repeated key keeps its last value.
            o[*key] = *v;
        } while (eat(','));
        if (!eat('}')) return std::nullopt;
        return Json{o};
    }
    std::optional<Json> array() {
        ++at_;
        JsonArray a;
        if (eat(']')) return Json{a};
        // After a comma value() must succeed, so "[1,]" ends in number() at the bracket, finds no
        // digit and is refused.
        do {
            auto v = value();
            if (!v) return std::nullopt;
            a.push_back(*v);
        } while (eat(','));
        if (!eat(']')) return std::nullopt;
        return Json{a};
    }
    // Expects at_ on the opening quote and leaves it past the closing one. Bytes from 0x80 up are
    // copied as they are, so UTF-8 text passes through without being checked.
    std::optional<std::string> string() {
        if (at_ >= s_.size() || s_[at_] != '"') return std::nullopt;
        std::string out;
        for (++at_; at_ < s_.size(); ++at_) {
            auto c = static_cast<unsigned char>(s_[at_]);
            if (c == '"') return ++at_, out;
            if (c < 0x20) return std::nullopt;  // control characters must be escaped
            if (c != '\\') {
                out += char(c);
                continue;
            }
            if (++at_ >= s_.size()) return std::nullopt;
            char e = s_[at_];
            // The two strings run in parallel: 'n' is at index 5 of simple, and index 5 of meant
            // is the line feed. Both must keep the same order.
            const std::string simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
            if (auto k = simple.find(e); k != std::string::npos) {
                out += meant[k];
            } else if (e == 'u' && at_ + 4 < s_.size()) {
                unsigned code = 0;
                for (int i = 1; i <= 4; ++i) {
                    char h = s_[at_ + i];
                    if (!std::isxdigit(static_cast<unsigned char>(h))) return std::nullopt;
                    code = code * 16 + unsigned(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                }
                // Stops on the last hex digit; the loop's own ++at_ steps past it.
                at_ += 4;
                if (code >= 0x80) return std::nullopt;  // only what the writer escapes
                out += char(code);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    std::optional<Json> number() {
        size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        // Counted from after the minus sign, so that "-01" is refused like "01".
        size_t digits = at_;
        while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
        // A single leading zero is fine, as in "0.000000", where only one digit stands before the
        // point.
        if (at_ == digits || (s_[digits] == '0' && at_ - digits > 1)) return std::nullopt;
        if (at_ < s_.size() && s_[at_] == '.') {
            size_t f = ++at_;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) ++at_;
            if (at_ == f) return std::nullopt;
        }
        return Json{std::stod(s_.substr(start, at_ - start))};
    }
    // A reference, not a copy: the text must outlive the reader. A temporary built from a literal
    // lasts to the end of the full expression, which is why whole() is called in the same one.
    const std::string& s_;
    size_t at_ = 0;
};

// A final newline adds no empty line, so a cast that ends in one has no blank last line to fail as
// JSON. Empty lines in the middle are kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(JsonReaderCheck, TellsJsonFromAlmostJson) {
    for (const char* good : {"{\"a\": [1, 2.5, \"x\\u001b\"], \"b\": null}", "[0.000000, \"o\", \"\\\\\"]"})
        EXPECT_TRUE(JsonReader(good).whole()) << good;
    // Each breaks one rule: an unclosed array, a missing colon, a raw control character, a leading
    // zero, a point without digits, an unknown escape, a second value.
    for (const char* bad : {"[1, 2", "{\"a\" 1}", "[\"\x1b\"]", "[01]", "[1.]", "[\"\\x41\"]", "[1] 2"})
        EXPECT_FALSE(JsonReader(bad).whole()) << bad;
}

// ---------------------------------------------------------------- the GIF encoder

bool imagemagick_installed() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

// The GIF's frames as ImageMagick composes them, each as its RGB image.
std::vector<render::Image> read_back(const std::string& dir, const std::string& gif) {
    // Pictures of an earlier call are removed first, or they would be counted as frames.
    // Coalescing turns frames that hold only a changed patch into full pictures.
    shell_output("rm -f " + dir + "/back-*.png && convert " + gif + " -coalesce " + dir + "/back-%03d.png");
    std::vector<render::Image> frames;
    // Ends at the first missing number. If convert fails there are no files, and the empty result
    // is caught by the callers' size checks.
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/back-%03d.png", i);
        if (!std::ifstream(dir + name)) break;
        frames.push_back(render::read_png(dir + name));
    }
    return frames;
}

class ExportFiles : public FolderTest {
  protected:
    ExportFiles() : FolderTest("export-test") {}
};

render::Image filled(int w, int h, uint32_t colour) {
    render::Image im{w, h, {}};
    for (int i = 0; i < w * h; ++i) im.rgb.insert(im.rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    return im;
}

// The point must lie inside the image; nothing is checked. In a picture 320 wide, (100, 50) starts
// at byte (50 * 320 + 100) * 3 = 48300.
void set(render::Image& im, int x, int y, uint32_t c) {
    uint8_t* p = &im.rgb[(size_t(y) * im.width + x) * 3];
    p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
}

TEST_F(ExportFiles, GifFramesReadBackAsTheImagesGiven) {
    if (!imagemagick_installed()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    // Noise in 200 colours fills the code table several times over; the
    // second frame changes one small patch, the third nothing, the fourth
    // comes in a single colour.
    std::mt19937 random(7);
    // The multiples of 0x010203 up to 199 are all different and fit in 24 bits. With the patch's
    // colour that makes at most 201, within a GIF palette's 256, so an exact match can be
    // demanded. The fixed seed gives the same noise on every run.
    render::Image noise = filled(320, 200, 0);
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x) set(noise, x, y, (random() % 200) * 0x010203u);
    render::Image patched = noise;
    for (int y = 50; y < 60; ++y)
        for (int x = 100; x < 103; ++x) set(patched, x, y, 0xFF55FF);
    // Times are in nanoseconds: 100'000'000 is 10 hundredths and 20'000'000 is 2, while 5'000'000
    // and 1 are raised to 2. The unchanged third picture must still come out as a frame of its
    // own.
    const std::vector<tools::Still> stills = {
        {noise, 100'000'000}, {patched, 20'000'000}, {patched, 5'000'000}, {filled(320, 200, 0x0000AA), 1}};
    const std::vector<uint8_t> gif = tools::encode_gif(stills);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // convert opens it.
    std::ofstream(dir_ + "/a.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), long(gif.size()));
    std::vector<render::Image> back = read_back(dir_, dir_ + "/a.gif");
    ASSERT_EQ(back.size(), stills.size());
    for (size_t i = 0; i < stills.size(); ++i) EXPECT_TRUE(back[i] == stills[i].image) << "frame " << i;
    // Each frame shows for its time, in hundredths, 2 at the least.
    EXPECT_EQ(shell_output("identify -format '%T ' " + dir_ + "/a.gif"), "10 2 2 2 ");
}

// ---------------------------------------------------------------- the tool on the demo

// The demo's introduction, its bar, the Files menu, a click on Demos.
const std::string RECORDING =
    "vyx-recording 1\nadapter ega\nevents\n"
    "0.5 input key 3920\n1.0 input key 3920\n1.5 input key 2166\n2.0 input key 011B\n"
    "2.5 input cell 1 15\n2.5 input press left\n2.6 input release left\n";

TEST_F(ExportFiles, ADemoRecordingBecomesAnAsciicastOfJsonLines) {
    std::ofstream(dir_ + "/rec") << RECORDING;
    // shell_output returns only text, so the exit status is echoed into it, and 2>&1 brings in the
    // messages written to standard error.
    const std::string out = shell_output("cd " + DEMO_DIR + " && " + EXPORT + " --cast " + dir_ + "/a.cast " +
                                         dir_ + "/rec ./vyx_demo 2>&1; echo status $?");
    EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    EXPECT_NE(out.find("the recording is used up"), std::string::npos) << "the program's own message passes";
    const std::vector<std::string> lines = lines_of(read_file(dir_ + "/a.cast"));
    ASSERT_GT(lines.size(), 5u);
    auto header = JsonReader(lines[0]).whole();
    ASSERT_TRUE(header) << lines[0];
    const auto& h = std::get<JsonObject>(header->value);
    EXPECT_EQ(std::get<double>(h.at("version").value), 2);
    EXPECT_EQ(std::get<double>(h.at("width").value), 80);
    EXPECT_EQ(std::get<double>(h.at("height").value), 25);
    double last = 0;
    // All output is joined before the search, so a text split between two events is still found.
    std::string shown;
    for (size_t i = 1; i < lines.size(); ++i) {
        auto event = JsonReader(lines[i]).whole();
        ASSERT_TRUE(event) << "line " << i + 1 << ": " << lines[i];
        const auto& e = std::get<JsonArray>(event->value);
        ASSERT_EQ(e.size(), 3u);
        const double t = std::get<double>(e[0].value);
        EXPECT_GE(t, last) << "line " << i + 1;
        last = t;
        EXPECT_EQ(std::get<std::string>(e[1].value), "o");
        shown += std::get<std::string>(e[2].value);
    }
    // The click comes 2.5 seconds into the recording, so the cast must run at least that long.
    EXPECT_GE(last, 2.5);
    for (const char* text : {"Press any key to continue", "Press any key to begin", "Ratting Around"})
        EXPECT_NE(shown.find(text), std::string::npos) << text;
    // The EGA's colours exactly: the bar's blue background.
    EXPECT_NE(shown.find("48;2;0;0;170m"), std::string::npos);
}

TEST_F(ExportFiles, AFrameLogBecomesAGifOfTheRenderedScreens) {
    if (!imagemagick_installed()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    std::ofstream(dir_ + "/rec") << RECORDING;
    // The program logs its own frames; the tool turns the log into a GIF.
    shell_output("cd " + DEMO_DIR + " && VYX_HOST=headless VYX_REPLAY=" + dir_ + "/rec VYX_FRAMES=" + dir_ +
                 "/log ./vyx_demo 2>/dev/null");
    std::string error;
    auto frames = host::parse_frame_log(read_file(dir_ + "/log"), error);
    ASSERT_TRUE(frames) << error;
    ASSERT_GT(frames->size(), 5u);
    const std::string out =
        shell_output(EXPORT + " --gif " + dir_ + "/a.gif --frames " + dir_ + "/log 2>&1; echo status $?");
    EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    std::vector<render::Image> back = read_back(dir_, dir_ + "/a.gif");
    // Rendered here from the same log the tool was given, so any difference lies in the tool's
    // encoding or in its choice of frames.
    std::vector<tools::Still> stills = tools::render_frames(*frames, 0);
    ASSERT_EQ(back.size(), stills.size());
    ASSERT_GT(back.size(), 3u);
    for (size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(back[i] == stills[i].image) << "frame " << i;
    // 80 columns of 8 pixels by 25 rows of 14.
    EXPECT_EQ(back.back().width, 640);
    EXPECT_EQ(back.back().height, 350);
}

TEST(FrameLog, FramesReadBackAndACutLogIsRefused) {
    host::Frame a;
    a.at_ns = 123456789;
    a.adapter = pc::Adapter::MDA;
    a.display.rows = 2;
    a.display.cols = 3;
    a.display.cursor_row = 1;
    a.display.blink = false;
    // Two rows of three cells, to agree with the display's size; the last two try the extreme
    // values 0x0000 and 0xFFFF.
    a.cells = {0x0741, 0x7042, 0x0143, 0x0F20, 0x0000, 0xFFFF};
    host::Frame b;  // a graphics mode: no cells
    b.at_ns = 2 * a.at_ns;
    b.display.text = false;
    const std::string log = host::frame_log_start() + host::encode_frame(a) + host::encode_frame(b);
    std::string error;
    auto back = host::parse_frame_log(log, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->size(), 2u);
    EXPECT_TRUE((*back)[0] == a);
    EXPECT_TRUE((*back)[1] == b);
    // The last cut lacks a single byte: a log must be refused even when its first frame is whole,
    // rather than yield the frames before the cut.
    for (size_t cut : {size_t(5), host::frame_log_start().size() + 10, log.size() - 1}) {
        EXPECT_FALSE(host::parse_frame_log(log.substr(0, cut), error)) << cut;
        EXPECT_FALSE(error.empty());
    }
}

// Each tool names itself and the version of the library it was built with.
TEST(Tools, VersionIsTheLibrarys) {
    for (const char* tool : {"vyx-export", "vyx-shot"}) {
        SCOPED_TRACE(tool);
        // The whole of standard output is compared, so an extra line or a missing newline fails
        // too.
        EXPECT_EQ(shell_output(std::string(VYX_BINARY_DIR) + "/tools/" + tool + " --version"),
                  std::string(tool) + " " + VYX_VERSION + "\n");
    }
}

}  // namespace
}  // namespace vyx::testing
