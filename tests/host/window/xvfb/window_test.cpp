// The window host for real: programs in a window on a private X server,
// keys and clicks as X events from xdotool, the window's contents compared
// pixel for pixel with the renderer's image of the same emulated screen.
#include <signal.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless.h"
#include "pc/memory.h"
#include "tests/demo/demo_fixture.h"
#include "tests/host/window/x_keys.h"
#include "tests/host/window/xvfb/picture.h"
#include "tests/terminal/pattern.h"

namespace vyx::testing::x {
namespace {

const std::string PROBE = std::string(VYX_BINARY_DIR) + "/tests/terminal/terminal_probe";
const std::string DEMO_DIR = std::string(VYX_BINARY_DIR) + "/demo";

// Every window test runs SDL's software drawing straight into the window
// (no OpenGL behind it): the same pixels on every machine, and little CPU.
// The host then draws into the window's framebuffer itself; RENDERER
// unsets the framebuffer setting, so that the host draws through SDL's
// (software) renderer, as it does with any other.
const std::vector<std::string> WINDOW_ENV = {"VYX_HOST=window", "SDL_RENDER_DRIVER=software",
                                             "SDL_FRAMEBUFFER_ACCELERATION=0",
                                             "LSAN_OPTIONS=suppressions=" VYX_SOURCE_DIR
                                             "/tests/host/window/xvfb/lsan.supp",
                                             "VYX_WINDOW_SCALE=1", "VYX_WINDOW_ASPECT"};

const std::string RENDERER = "SDL_FRAMEBUFFER_ACCELERATION";

std::vector<std::string> env_with(std::vector<std::string> more) {
    std::vector<std::string> e = WINDOW_ENV;
    e.insert(e.end(), more.begin(), more.end());
    return e;
}

std::vector<std::string> log_lines(const std::string& path) {
    std::ifstream f(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

std::string temp_log() {
    char buf[] = "/tmp/vyx_window_log_XXXXXX";
    int fd = mkstemp(buf);
    if (fd >= 0) ::close(fd);
    std::remove(buf);
    return buf;
}

// Waits until the log has `count` lines, for `seconds` at most.
std::vector<std::string> wait_for_log(const std::string& path, size_t count, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::string> lines;
    while ((lines = log_lines(path)).size() < count && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return lines;
}

class WindowHost : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.ok()) GTEST_SKIP() << server_.why();
        // The pointer starts away from where the windows open.
        xdotool(server_, {"mousemove", "0", "0"});
    }
    void TearDown() override {
        if (!log_.empty()) std::remove(log_.c_str());
    }
    // Starts a program and waits for its window, focused.
    std::string open(Program& p, const std::string& name) {
        std::string w = find_window(server_, name);
        EXPECT_NE(w, "") << name << " opened no window; its errors: " << p.errors();
        if (!w.empty()) xdotool(server_, {"windowfocus", "--sync", w});
        return w;
    }
    Server server_;
    std::string log_;
};

// ---------------------------------------------------------------- the picture

pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    pc::Regs r{};
    r.ax = ax;
    r.bx = bx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

// What the probe's test pattern looks like on the emulated screen, drawn the
// way the probe draws it, on a headless PC with the same adapter.
render::Screen probe_screen(const std::string& mode, pc::Adapter adapter = pc::Adapter::VGA) {
    pc::Config config;
    config.adapter = adapter;
    host::HeadlessPC machine(config);
    if (mode == "screen40") int10(0x0001);
    if (mode == "font8x8") int10(0x1112);
    const int cols = pc::peekw(pc::bda::at(pc::bda::COLUMNS));
    // The row count as the probe takes it: cards before the EGA keep none.
    const int bda_rows = pc::peekb(pc::bda::at(pc::bda::ROWS_MINUS_1)) + 1;
    const int rows = bda_rows > 1 ? bda_rows : 25;
    const auto segment = static_cast<uint16_t>(pc::video_base() >> 4);
    for (int i = 0; i < rows * cols; ++i)
        pc::pokew({segment, static_cast<uint16_t>(i * 2)}, pattern_cell(i));
    int10(0x0200, 0, 5 << 8 | 10);
    return render::capture();
}

// The picture's size per adapter and row count: by default the monitor's
// 4:3, whole factors across and down chosen nearest that shape within the
// display (1600 x 1000, a tenth left for the desktop), so every row of the
// card is as tall as every other; square pixels as a setting.
TEST_F(WindowHost, ShowsTheRenderersImageScaledAndTitledWithProgramAndAdapter) {
    struct Case {
        const char* mode;
        pc::Adapter adapter;
        std::vector<std::string> env;
        host::Aspect aspect;
        host::Factors factors;
        const char* title;
    };
    const Case cases[] = {
        // Fitted to the display: the CGA's 640 x 200 at 2 x 4 (1280 x 800,
        // not the squashed 1280 x 400 of square pixels), the MDA's 720 x 350
        // at 1 x 2, the VGA's 720 x 400 at 2 x 2 (2 x 3 is too tall).
        {"screen", pc::Adapter::CGA, {"VYX_WINDOW_SCALE", "VYX_ADAPTER=cga"}, host::Aspect::CRT, {2, 4}, "CGA"},
        {"screen", pc::Adapter::MDA, {"VYX_WINDOW_SCALE", "VYX_ADAPTER=mda"}, host::Aspect::CRT, {1, 2}, "MDA"},
        {"screen", pc::Adapter::VGA, {"VYX_WINDOW_SCALE"}, host::Aspect::CRT, {2, 2}, "VGA"},
        {"font8x8", pc::Adapter::VGA, {"VYX_WINDOW_SCALE"}, host::Aspect::CRT, {2, 2}, "VGA"},
        // At factor 1 across: the nearest down.
        {"screen", pc::Adapter::CGA, {"VYX_ADAPTER=cga"}, host::Aspect::CRT, {1, 2}, "CGA"},
        {"screen40", pc::Adapter::VGA, {}, host::Aspect::CRT, {1, 1}, "VGA"},
        // The 8x8 font set after the window opened: 43 rows of 8 lines on the
        // EGA, 344 lines where 25 rows of 14 made 350; the window follows.
        {"font8x8", pc::Adapter::EGA, {"VYX_ADAPTER=ega"}, host::Aspect::CRT, {1, 1}, "EGA"},
        // Square pixels, asked for.
        {"screen", pc::Adapter::VGA, {"VYX_WINDOW_SCALE=2", "VYX_WINDOW_ASPECT=square"}, host::Aspect::SQUARE,
         {2, 2}, "VGA"},
        {"font8x8", pc::Adapter::EGA, {"VYX_WINDOW_SCALE=2", "VYX_ADAPTER=ega", "VYX_WINDOW_ASPECT=square"},
         host::Aspect::SQUARE, {2, 2}, "EGA"},
        // Through the renderer.
        {"screen", pc::Adapter::CGA, {"VYX_WINDOW_SCALE", "VYX_ADAPTER=cga", RENDERER}, host::Aspect::CRT,
         {2, 4}, "CGA"},
        {"font8x8", pc::Adapter::EGA, {"VYX_ADAPTER=ega", RENDERER}, host::Aspect::CRT, {1, 1}, "EGA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.title + " " + std::to_string(c.factors.x) + " x " +
                     std::to_string(c.factors.y));
        const render::Screen expected = probe_screen(c.mode, c.adapter);
        const std::vector<render::Image> pictures = pictures_of(expected);
        Program p(server_, {PROBE, c.mode}, env_with(c.env));
        const std::string w = open(p, "terminal_probe");
        ASSERT_NE(w, "");
        EXPECT_EQ(title(server_, w), std::string("terminal_probe \u2014 ") + c.title);
        EXPECT_TRUE(window_shows(server_, w, pictures, c.aspect));
        int want_w = 0, want_h = 0;
        host::scaled_size(pictures[0].width, pictures[0].height, c.factors, want_w, want_h);
        Geometry g = geometry(server_, w);
        for (int i = 0; i < 50 && (g.width != want_w || g.height != want_h); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            g = geometry(server_, w);
        }
        EXPECT_EQ(g.width, want_w);
        EXPECT_EQ(g.height, want_h);
        xdotool(server_, {"key", "space"});
        EXPECT_EQ(p.wait(10), 0) << p.errors();
    }
}

TEST_F(WindowHost, ResizingTheWindowRescalesThePicture) {
    for (const bool renderer : {false, true}) {
        SCOPED_TRACE(renderer ? "through the renderer" : "into the framebuffer");
        const std::vector<render::Image> pictures = pictures_of(probe_screen("screen"));
        std::vector<std::string> env = env_with({"VYX_WINDOW_ASPECT=square"});
        if (renderer) env.push_back(RENDERER);
        Program p(server_, {PROBE, "screen"}, env);
        const std::string w = open(p, "terminal_probe");
        ASSERT_NE(w, "");
        // Opened at 1, made twice as large as the picture and a little more:
        // the picture at 2, centred.
        // Once the window shows its picture, SDL has done placing it.
        ASSERT_TRUE(window_shows(server_, w, pictures, host::Aspect::SQUARE));
        ASSERT_TRUE(xdotool(server_, {"windowmove", "--sync", w, "0", "0"}));
        ASSERT_TRUE(xdotool(server_, {"windowsize", "--sync", w, "1500", "900"}));
        for (int i = 0; i < 100 && geometry(server_, w).height != 900; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(geometry(server_, w).height, 900);
        // The shot is taken only at 1500 x 900, where the picture is at 2, centred.
        EXPECT_TRUE(window_shows(server_, w, pictures, host::Aspect::SQUARE));
        const Shot s = screenshot(server_, w);
        ASSERT_EQ(s.width, 1500);
        EXPECT_EQ(s.pixel(29, 49), 0x000000u) << "the border around the picture is black";
        EXPECT_EQ(s.pixel(30 + 2 * 9 * 3, 50), pictures[0].pixel(9 * 3, 0)) << "scaled by 2 from (30, 50)";
        xdotool(server_, {"key", "space"});
        EXPECT_EQ(p.wait(10), 0);
    }
}

// ---------------------------------------------------------------- keys

TEST_F(WindowHost, EveryKeyOfTheKeyTableThroughXKeyEvents) {
    std::vector<std::string> keys = {"key", "--delay", "5"};
    std::vector<uint16_t> expected = {0x3920};
    std::vector<std::string> names = {"space"};
    for (const KeyCase& k : KEY_TABLE) {
        keys.push_back(X_CHORDS.at(k.name));
        expected.push_back(k.bios);
        names.push_back(k.name);
    }
    // The keypad without and with NumLock, and a character typed by number.
    for (auto [chord, bios] : std::vector<std::pair<std::string, uint16_t>>{
             {"KP_Home", 0x4700}, {"KP_Down", 0x5000}, {"KP_Begin", 0x4C00},
             {"ctrl+KP_Left", 0x7300}, {"KP_Add", 0x4E2B}, {"KP_Multiply", 0x372A},
             {"Num_Lock", 0}, {"KP_Home", 0x4737}, {"KP_Next", 0x5133}, {"Num_Lock", 0},
             {"Pause", 0}, {"F11", 0x8500}}) {
        keys.push_back(chord);
        if (bios) expected.push_back(bios);
        if (bios) names.push_back(chord);
    }
    log_ = temp_log();
    Program p(server_, {PROBE, "keys", log_, std::to_string(expected.size() + 1)}, WINDOW_ENV);
    const std::string w = open(p, "terminal_probe");
    ASSERT_NE(w, "");
    // A first key, and its arrival, before the rest: by then the program has
    // taken the focus event, whose look at the keys held would otherwise
    // race with the chords coming in.
    ASSERT_TRUE(xdotool(server_, {"key", "space"}));
    ASSERT_EQ(wait_for_log(log_, 1), std::vector<std::string>{"3920"});
    ASSERT_TRUE(xdotool(server_, keys));
    // Alt held while 6 and 5 are typed on the keypad: "A" without a scan code.
    ASSERT_TRUE(xdotool(server_, {"keydown", "alt", "key", "KP_Right", "KP_Begin", "keyup", "alt"}));
    expected.push_back(0x0041);
    names.push_back("Alt and keypad 6 5");
    const std::vector<std::string> got = wait_for_log(log_, expected.size());
    ASSERT_EQ(got.size(), expected.size()) << "keys that arrived: " << got.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        char want[8];
        std::snprintf(want, sizeof want, "%04X", expected[i]);
        EXPECT_EQ(got[i], want) << "key " << i << " (" << names[i] << ")";
    }
}

TEST_F(WindowHost, AHeldKeyRepeats) {
    log_ = temp_log();
    Program p(server_, {PROBE, "keys", log_, "6"}, WINDOW_ENV);
    const std::string w = open(p, "terminal_probe");
    ASSERT_NE(w, "");
    ASSERT_TRUE(xdotool(server_, {"key", "space"}));
    ASSERT_EQ(wait_for_log(log_, 1), std::vector<std::string>{"3920"});
    // The desktop repeats a key held down (Xvfb: after 660 ms, 25 a second).
    ASSERT_TRUE(xdotool(server_, {"keydown", "x", "sleep", "1.2", "keyup", "x"}));
    const std::vector<std::string> got = wait_for_log(log_, 6);
    ASSERT_EQ(got.size(), 6u) << "keys that arrived: " << got.size();
    for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], "2D78") << i;
    EXPECT_EQ(p.wait(10), 0);
}

TEST_F(WindowHost, WithADisplayAndNoTerminalTheProgramOpensAWindowByItself) {
    Program p(server_, {PROBE, "screen"}, env_with({"VYX_HOST"}));
    const std::string w = open(p, "terminal_probe");
    ASSERT_NE(w, "") << p.errors();
    xdotool(server_, {"key", "space"});
    EXPECT_EQ(p.wait(10), 0) << p.errors();
}

TEST_F(WindowHost, TheCellUnderThePointerThroughTheScaling) {
    log_ = temp_log();
    Program p(server_, {PROBE, "mouse", log_}, env_with({"VYX_WINDOW_SCALE=2", "VYX_WINDOW_ASPECT=square"}));
    const std::string w = open(p, "terminal_probe");
    ASSERT_NE(w, "");
    // The pointer where the driver starts it, in the middle of the screen.
    ASSERT_EQ(wait_for_log(log_, 2), (std::vector<std::string>{"ready", "at 13 41"}));
    const Geometry g = geometry(server_, w);
    // Cells of 18 x 32 window pixels: row 4, column 11 (1-based) spans x
    // 180-197 and y 96-127; the pointer at its last pixel is still in it.
    ASSERT_TRUE(xdotool(server_, {"mousemove", std::to_string(g.x + 197), std::to_string(g.y + 127)}));
    ASSERT_TRUE(xdotool(server_, {"click", "1"}));
    ASSERT_TRUE(xdotool(server_, {"mousemove", std::to_string(g.x + 198), std::to_string(g.y + 128)}));
    ASSERT_TRUE(xdotool(server_, {"click", "3"}));
    std::vector<std::string> got = wait_for_log(log_, 7);
    xdotool(server_, {"key", "space"});
    EXPECT_EQ(p.wait(10), 0);
    // The probe's columns are driver units / 8: in 80 columns a cell is 8 units.
    const std::vector<std::string> want = {"ready",     "at 13 41",    "at 4 11",     "press 0 1",
                                           "release 0 1", "at 5 12", "press 1 1"};
    got.resize(std::min(got.size(), want.size() + 1));
    ASSERT_GE(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

// The desktop's pointer over the picture only while the driver shows none.
TEST_F(WindowHost, TheDesktopPointerIsHiddenOverThePictureWhileTheDriversCursorShows) {
    auto wait_for = [this](bool shown) {
        for (int i = 0; i < 100 && pointer_shown(server_) != shown; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return pointer_shown(server_) == shown;
    };
    struct Case {
        const char* mode;
        bool driver_cursor;
    };
    for (const Case& c : {Case{"mouse", true}, Case{"keys", false}}) {
        SCOPED_TRACE(c.mode);
        log_ = temp_log();
        Program p(server_, {PROBE, c.mode, log_, "1"}, WINDOW_ENV);
        const std::string w = open(p, "terminal_probe");
        ASSERT_NE(w, "");
        // A black border around the picture: 140 pixels across, 100 down.
        // SDL places a new window once more just after it shows, so the
        // window is placed until it stays.
        bool placed = false;
        for (int i = 0; i < 20 && !placed; ++i) {
            xdotool(server_, {"windowmove", "--sync", w, "0", "0"});
            xdotool(server_, {"windowsize", "--sync", w, "1000", "600"});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const Geometry g = geometry(server_, w);
            placed = g.x == 0 && g.y == 0 && g.width == 1000 && g.height == 600;
        }
        ASSERT_TRUE(placed);
        ASSERT_TRUE(xdotool(server_, {"mousemove", "500", "300"}));
        EXPECT_TRUE(wait_for(!c.driver_cursor)) << "over the picture";
        ASSERT_TRUE(xdotool(server_, {"mousemove", "50", "300"}));
        EXPECT_TRUE(wait_for(true)) << "beside the picture";
        ASSERT_TRUE(xdotool(server_, {"mousemove", "500", "300"}));
        EXPECT_TRUE(wait_for(!c.driver_cursor)) << "over the picture again";
        xdotool(server_, {"key", "space"});
        EXPECT_EQ(p.wait(10), 0) << p.errors();
        std::remove(log_.c_str());
    }
}

// ---------------------------------------------------------------- ways out

TEST_F(WindowHost, ClosingTheWindowOrCtrlCEndsTheProgramAndExitRoutinesRun) {
    struct Case {
        const char* name;
        std::function<void(Server&, const std::string& window, int pid)> end;
    };
    const Case cases[] = {
        {"close button", [](Server& s, const std::string& w, int) { request_close(s, w); }},
        {"Ctrl-C in the window", [](Server& s, const std::string&, int) { xdotool(s, {"key", "ctrl+c"}); }},
        {"Ctrl-C in the terminal", [](Server&, const std::string&, int pid) { kill(pid, SIGINT); }},
        {"TERM", [](Server&, const std::string&, int pid) { kill(pid, SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_ = temp_log();
        Program p(server_, {PROBE, "wait", log_}, WINDOW_ENV);
        const std::string w = open(p, "terminal_probe");
        ASSERT_NE(w, "");
        ASSERT_EQ(wait_for_log(log_, 1).size(), 1u);
        c.end(server_, w, p.pid());
        const int status = p.wait(10);
        EXPECT_EQ(status, std::string(c.name) == "TERM" ? 128 + SIGTERM : 128 + SIGINT) << p.errors();
        const std::vector<std::string> lines = log_lines(log_);
        EXPECT_EQ(lines.back(), "exit routines ran");
        std::remove(log_.c_str());
    }
}

TEST_F(WindowHost, WithoutADisplayTheProgramSaysSoAndRunsWithoutIt) {
    Program p(server_, {PROBE, "print"}, env_with({"DISPLAY"}));
    EXPECT_EQ(p.wait(10), 0);
    EXPECT_NE(p.errors().find("VYX_HOST=window, but no display"), std::string::npos) << p.errors();
    // No terminal either: headless, standard output to the real one.
    EXPECT_EQ(p.output(), "hello, file\nsecond line\n");
}

// ---------------------------------------------------------------- the demo

// One input of the walk through the demo: what the screen shows before it,
// the X events that give it, and the same input given to a headless PC.
struct Move {
    const char* shows;
    std::vector<std::string> xdotool;  // "key" chords, or a click at a cell
    uint16_t bios = 0;
    int click_row = 0, click_col = 0;   // 1-based
};

TEST_F(WindowHost, TheDemoWalkedThroughTheBarAPopupByMouseTheHelpAndQuit) {
    using demo_tests::Driver;
    const std::vector<Move> walk = {
        {"Press any key to continue", {"space"}, 0x3920},
        {"Press any key to begin", {"space"}, 0x3920},
        {"quickRef", {"Right"}, 0x4D00},
        {"quickRef", {"Right"}, 0x4D00},
        {"quickRef", {"Right"}, 0x4D00},
        {"quickRef", {"Right"}, 0x4D00},
        {"quickRef", {"Right"}, 0x4D00},
        {"quickRef", {"Next"}, 0x5100},
        {"Pmenu", {}, 0, 2, 21},
        {"Popup Menu Instructions", {"Escape"}, 0x011B},
        {"Pmenu", {"h"}, 0x2368},
        {"Friendly Help", {"space"}, 0x3920},
        {"quickRef", {"q"}, 0x1071},
        {"Thank you for watching", {"space"}, 0x3920},
    };

    // The walk on a headless PC first: the screen before each move.
    std::vector<render::Screen> before;
    {
        demo::reset_records();
        Session session(machine(pc::Adapter::VGA));
        Driver d(session.host());
        for (const Move& m : walk) {
            d.then([&before, m] {
                EXPECT_TRUE(demo_tests::screen_shows(m.shows))
                    << "before move " << before.size() << ":\n" << host::screen_text();
                before.push_back(render::capture());
                if (m.click_row == 0) {
                    pc::key_press(m.bios);
                    return;
                }
                pc::mouse_move_cell(m.click_row - 1, m.click_col - 1);
                pc::mouse_button(0, true);
            });
            if (m.click_row != 0) d.step("button up", nullptr, [] { pc::mouse_button(0, false); });
        }
        EXPECT_EQ(demo::demo_main(), 0);
        ASSERT_EQ(before.size(), walk.size());
        demo::reset_records();
    }

    // The same walk in the window: each move once the window shows the screen.
    Program p(server_, {DEMO_DIR + "/vyx_demo"}, WINDOW_ENV, DEMO_DIR);
    const std::string w = open(p, "vyx_demo");
    ASSERT_NE(w, "");
    for (size_t i = 0; i < walk.size(); ++i) {
        const Move& m = walk[i];
        ASSERT_TRUE(window_shows(server_, w, pictures_of(before[i]))) << "before move " << i << " (" << m.shows << ")";
        if (m.click_row == 0) {
            ASSERT_TRUE(xdotool(server_, {"key", m.xdotool[0]}));
            continue;
        }
        const Geometry g = geometry(server_, w);
        // Scale 1: cells of 9 x 16 pixels; the middle of the cell.
        ASSERT_TRUE(xdotool(server_, {"mousemove", std::to_string(g.x + (m.click_col - 1) * 9 + 4),
                                      std::to_string(g.y + (m.click_row - 1) * 16 + 8)}));
        ASSERT_TRUE(xdotool(server_, {"click", "1"}));
    }
    EXPECT_EQ(p.wait(15), 0) << p.errors();
}

}  // namespace
}  // namespace vyx::testing::x
