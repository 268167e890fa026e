// A demo session recorded at the PC's input entries replays to the same
// screens: every frame a viewer would have seen, at the same virtual time,
// cell for cell and attribute for attribute.
#include <gtest/gtest.h>

#include "pc/record.h"
#include "tests/demo/demo_fixture.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing::demo_tests {
namespace {

constexpr uint64_t FRAME_NS = pc::NS_PER_SECOND / 60;

struct Frame {
    uint64_t at_ns;
    std::string screen;  // characters and attributes
    int cursor_row, cursor_col;
    bool operator==(const Frame&) const = default;
};

void watch_frames(std::vector<Frame>& out) {
    pc::watch_frames_next_session(
        [&out](uint64_t now) {
            int row = 0, col = 0;
            host::cursor_position(row, col);
            out.push_back({now, host::screen_text(true), row, col});
        },
        FRAME_NS);
}

::testing::AssertionResult same_frames(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        return ::testing::AssertionFailure()
               << "frame " << i << " of " << a.size() << " differs: recorded at " << a[i].at_ns
               << " ns, replayed at " << b[i].at_ns << " ns\nrecorded:\n"
               << a[i].screen << "replayed:\n"
               << b[i].screen;
    }
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " frames recorded, " << b.size() << " replayed";
    return ::testing::AssertionSuccess();
}

class RecordReplay : public DemoTest {};

constexpr uint64_t at_s(double seconds) { return static_cast<uint64_t>(seconds * 1e9); }

// The script is plain timed input, as a person would give it: a headless
// host with no test driver jumps each wait to exactly its end, as the
// replay does, so both runs see the same clock at every poll.
TEST_F(RecordReplay, DemoSessionReplaysToTheSameFramesAtTheSameTimes) {
    std::string text;
    std::vector<Frame> recorded, replayed;
    pc::record_next_session([&text](std::string_view line) { text += line; }, "vyx_demo");
    watch_frames(recorded);
    demo::reset_records();
    session_.emplace(machine(pc::Adapter::VGA));
    host::Headless& h = session_->host();
    // The introduction's two pages, the Demos menu, the random windows.
    h.key_at(at_s(1.0), host::keystroke_of(' '));
    h.key_at(at_s(2.0), host::keystroke_of(' '));
    h.key_at(at_s(3.0), K_RIGHT);
    h.key_at(at_s(3.5), host::keystroke_of('d'));
    h.key_at(at_s(4.0), host::keystroke_of('d'));
    // The shuffle never idles: its key comes from inside a keyboard check,
    // where a terminal would deliver it, the advertisement then by a click
    // on its item, left after some timed jumps; the scrolling window
    // stopped after some scrolls; then Quit.
    bool shuffle_stopped = false;
    // Taken off the vector while the session's PC is still on.
    std::optional<Tap<0x16>> keyboard;
    keyboard.emplace([&](const pc::Regs&) {
        if (!shuffle_stopped && pc::now_ns() >= at_s(4.25)) {
            shuffle_stopped = pc::key_press(host::keystroke_of('z'));
        }
    });
    h.key_at(at_s(5.0), K_DOWN);
    h.push_step(at_s(5.5), "click B", [] {
        pc::mouse_move_cell(4, 16);
        pc::mouse_button(0, true);
    });
    h.push_step(at_s(5.52), "release", [] { pc::mouse_button(0, false); });
    h.key_at(at_s(7.0), K_ESC);
    h.key_at(at_s(8.0), host::keystroke_of('e'));
    h.key_at(at_s(11.3), host::keystroke_of('x'));
    h.key_at(at_s(13.0), host::keystroke_of('q'));
    h.key_at(at_s(13.5), host::keystroke_of('q'));
    h.key_at(at_s(15.0), host::keystroke_of(' '));
    EXPECT_EQ(demo::demo_main(), 0);
    EXPECT_TRUE(shuffle_stopped);
    EXPECT_TRUE(h.script_done());
    keyboard.reset();
    session_.reset();

    std::string error;
    std::optional<pc::Recording> rec = pc::parse_recording(text, error);
    ASSERT_TRUE(rec) << error << "\n" << text;
    EXPECT_EQ(pc::format_recording(*rec), text);
    EXPECT_EQ(rec->events.back().kind, pc::InputKind::END);
    ASSERT_GT(recorded.size(), 20u);

    demo::reset_records();
    pc::replay_next_session(*rec);
    watch_frames(replayed);
    session_.emplace(rec->machine);
    EXPECT_TRUE(pc::replaying());
    try {
        EXPECT_EQ(demo::demo_main(), 0);
    } catch (const host::ScriptExhausted& e) {
        ADD_FAILURE() << e.what();
    }
    EXPECT_EQ(pc::replay_events_left(), 0u);
    session_.reset();
    EXPECT_TRUE(same_frames(recorded, replayed));
}

// A person's session in a real terminal, in real time, ended by Ctrl-C
// while the scrolling window scrolls: replayed headless, the screen at the
// stop is the one the terminal showed.
TEST_F(RecordReplay, TerminalSessionReplaysHeadlessToTheSameFinalScreen) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession t(80, 25, script("VYX_HOST=terminal VYX_RECORD=rec.txt " VYX_BINARY_DIR "/demo/vyx_demo"));
    auto shows = [&](const char* text) {
        return eventually([&] { return t.text().find(text) != std::string::npos; });
    };
    ASSERT_TRUE(shows("Press any key to continue")) << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(shows("Press any key to begin")) << t.text();
    t.send_keys("Space");
    ASSERT_TRUE(eventually([&] { return t.text().find("Press any key") == std::string::npos; })) << t.text();
    // The Demos label clicked (SGR mouse reports), the scrolling window.
    t.send_bytes("\033[<0;16;2M");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    t.send_bytes("\033[<0;16;2m");
    ASSERT_TRUE(shows("Ratting Around")) << t.text();
    t.send_keys("e");
    ASSERT_TRUE(shows("A sample window scrolling")) << t.text();
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    // Stopped just after a scroll, far from the next one.
    std::string before = t.text(), final_screen;
    ASSERT_TRUE(eventually([&] {
        final_screen = t.text();
        return final_screen != before;
    }));
    t.send_keys("C-c");
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << t.text();
    EXPECT_EQ(t.file("status"), "130\n");
    const std::string text = t.file("rec.txt");
    EXPECT_NE(text.find(" stop 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" end 130\n"), std::string::npos) << text;

    std::string error;
    std::optional<pc::Recording> rec = pc::parse_recording(text, error);
    ASSERT_TRUE(rec) << error << "\n" << text;
    std::string replayed;
    pc::watch_frames_next_session([&](uint64_t) { replayed = host::screen_text(); }, FRAME_NS);
    pc::replay_next_session(*rec);
    demo::reset_records();
    session_.emplace(rec->machine);
    try {
        demo::demo_main();
        ADD_FAILURE() << "the replay did not stop";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 130);
    }
    session_.reset();
    // tmux drops the blanks at the ends of the lines, and so does the text.
    while (!final_screen.empty() && final_screen.back() == '\n') final_screen.pop_back();
    while (!replayed.empty() && replayed.back() == '\n') replayed.pop_back();
    EXPECT_EQ(final_screen, replayed) << text;
}

}  // namespace
}  // namespace vyx::testing::demo_tests
