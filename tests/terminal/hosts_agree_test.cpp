// The same program with the same input shows the same screens in every
// host: a live terminal session of the demonstration's Directory command
// (whose closing line is written with puts while the window catches the
// console), its frame log and its headless replay agree, the closing line
// included. And the live clock is the host's time of day and date, which a
// replay keeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "host/frame_log.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string DEMO = VYX_BINARY_DIR "/demo/vyx_demo";
const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";
const std::string NIFTY = "====== nifty! any key to return ======";

std::string row_text(const host::Frame& f, int row) {
    std::string out;
    const int cols = static_cast<int>(f.cells.size()) / 25;
    for (int c = 0; c < cols; ++c) out += static_cast<char>(f.cells[static_cast<size_t>(row * cols + c)] & 0xFF);
    return out;
}

// The first frame of the log that shows `text`, or null.
const host::Frame* first_showing(const std::vector<host::Frame>& frames, const std::string& text) {
    for (const host::Frame& f : frames)
        for (int row = 0; row < 25 && f.cells.size() >= 25 * 80; ++row)
            if (row_text(f, row).find(text) != std::string::npos) return &f;
    return nullptr;
}

std::vector<host::Frame> frames_of(const std::string& path) {
    std::string error;
    auto frames = host::parse_frame_log(read_file(path), error);
    EXPECT_TRUE(frames.has_value()) << path << ": " << error;
    return frames ? *frames : std::vector<host::Frame>{};
}

class HostsAgree : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(HostsAgree, TheDirectoryLiveInItsFrameLogAndReplayedHeadless) {
    // The listing is of a folder of its own, the same for both runs: its
    // parent (the ".." entry, with its time) is a folder nothing is written
    // in, so a minute that turns between the two runs changes nothing.
    TmuxSession t(80, 25,
                  "mkdir -p box/run && printf 'a note\\n' > box/run/note.txt && cd box/run && "
                  "VYX_RECORD=../../rec VYX_FRAMES=../../live.frames " + DEMO + "; echo $? > ../../status");
    ASSERT_TRUE(eventually([&] { return t.text().find("quickRef") != std::string::npos; })) << t.text();
    // The two pages of introduction (each drops keys typed before it
    // waits, so each is waited for), then the Files menu; its Directory.
    for (const char* page : {"VYX is a window library", "Press any key to begin"}) {
        ASSERT_TRUE(eventually([&] { return t.text().find(page) != std::string::npos; })) << t.text();
        ASSERT_TRUE(eventually([&] {
            t.send_keys("Space");
            return eventually([&] { return t.text().find(page) == std::string::npos; }, 0.5);
        })) << t.text();
    }
    ASSERT_TRUE(eventually([&] {
        t.send_keys("f");
        return eventually([&] { return t.text().find(" Directory ") != std::string::npos; }, 0.5);
    })) << t.text();
    t.send_keys("d");
    ASSERT_TRUE(eventually([&] { return t.text().find(NIFTY) != std::string::npos; })) << t.text();
    const std::string pane = t.text();
    // A person reads it a while (the replay then waits there too).
    std::this_thread::sleep_for(std::chrono::seconds(1));
    t.send_keys("Space");
    ASSERT_TRUE(eventually([&] { return t.text().find(NIFTY) == std::string::npos; })) << t.text();
    t.send_keys("Escape");
    ASSERT_TRUE(eventually([&] { return t.text().find(" Directory ") == std::string::npos; })) << t.text();
    t.send_keys("q");
    // The closing page drops keys typed before it waits.
    ASSERT_TRUE(eventually([&] {
        t.send_keys("Space");
        return eventually([&] { return !t.file("status").empty(); }, 0.5);
    })) << t.text();

    const std::string replay = "cd " + t.dir() + "/box/run && VYX_HOST=headless VYX_REPLAY=../../rec " +
                               "VYX_FRAMES=../../replay.frames " + DEMO + " >../../replay.out 2>../../replay.err; echo $?";
    EXPECT_EQ(trimmed(shell_output(replay)), trimmed(t.file("status"))) << t.file("replay.err");
    EXPECT_EQ(t.file("replay.err"), "");
    EXPECT_NE(t.file("rec").find("\nstdout console\n"), std::string::npos) << t.file("rec");

    const std::vector<host::Frame> live = frames_of(t.dir() + "/live.frames");
    const std::vector<host::Frame> replayed = frames_of(t.dir() + "/replay.frames");
    const host::Frame* a = first_showing(live, NIFTY);
    const host::Frame* b = first_showing(replayed, NIFTY);
    ASSERT_NE(a, nullptr) << "the live frame log never shows the closing line";
    ASSERT_NE(b, nullptr) << "the replay never shows the closing line; the recording:\n" << t.file("rec");
    // Row by row, characters and colours; the listing's free space may
    // differ between the two runs, nothing else.
    for (int row = 0; row < 25; ++row) {
        const std::string text = row_text(*a, row);
        if (text.find("bytes free") != std::string::npos) continue;
        for (int col = 0; col < 80; ++col) {
            const size_t i = static_cast<size_t>(row * 80 + col);
            ASSERT_EQ(a->cells[i], b->cells[i]) << "row " << row + 1 << " col " << col + 1 << ": live \"" << text
                                                << "\", replayed \"" << row_text(*b, row) << "\"";
        }
        // What the terminal showed is the frame (its ASCII, at least).
        if (text.find(NIFTY) != std::string::npos) {
            EXPECT_NE(pane.find(NIFTY), std::string::npos);
        }
    }
}

TEST_F(HostsAgree, TheLiveClockIsTheHostsTimeOfDayTheHeadlessOneStartsAtEight) {
    TmuxSession t(80, 25, "VYX_RECORD=live.rec " + PROBE + " timeofday clock.log; echo $? > status");
    ASSERT_TRUE(eventually([&] { return !t.file("clock.log").empty(); }));
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    const long expected = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
    long got = 0;
    long long calendar = 0;
    std::istringstream(t.file("clock.log")) >> got >> calendar;
    long diff = (expected - got + 86400) % 86400;
    EXPECT_LE(diff, 5) << "the PC says " << got << " s after midnight, the host " << expected;
    // A ported DOS program's time() (vyx/dos.h): today's date and time, so a
    // live run seeded with it differs from the last.
    EXPECT_LE(std::llabs(static_cast<long long>(now) - calendar), 5)
        << "time() is " << calendar << ", the host's " << now;
    t.send_keys("x");
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); })) << t.text();

    // Its replay, headless, has the same date and time: the recording keeps both.
    EXPECT_NE(t.file("live.rec").find("\ndate "), std::string::npos) << t.file("live.rec");
    const std::string replayed = shell_output("cd " + t.dir() + " && VYX_HOST=headless VYX_REPLAY=live.rec " + PROBE +
                                              " timeofday replay.log </dev/null >/dev/null 2>&1; cat replay.log");
    EXPECT_EQ(trimmed(replayed), trimmed(t.file("clock.log")));

    const std::string headless = shell_output("cd " + t.dir() + " && VYX_HOST=headless " + PROBE +
                                              " timeofday headless.log </dev/null >/dev/null 2>&1; cat headless.log");
    EXPECT_EQ(trimmed(headless), "28800 315561600") << "08:00:00 on 1 January 1980";
}

}  // namespace
}  // namespace vyx::testing
