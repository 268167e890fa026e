// The host a program gets by itself: with no controlling terminal it runs
// headless, its standard streams are the real ones, and a wait for input
// that can never come ends the program instead of hanging.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "host/default_host.h"
#include "host/headless.h"
#include "pc/machine.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

struct ProbeRun {
    int status;
    std::string out, err, log;
};

// Runs the probe in a session of its own (no controlling terminal) with
// `input` as its standard input.
ProbeRun run_detached(const std::string& args, const std::string& input,
                      const std::string& env = "") {
    TempFolder folder("default-host");
    const std::string& dir = folder.path();
    std::ofstream(dir + "/in", std::ios::binary) << input;
    std::string command = "cd " + dir + " && " + env + " setsid -w " + PROBE + " " + args +
                          " <in >out 2>err; echo $?";
    ProbeRun r;
    r.status = std::atoi(shell_output(command).c_str());
    r.out = read_file(dir + "/out");
    r.err = read_file(dir + "/err");
    r.log = read_file(dir + "/log");
    return r;
}

TEST(DefaultHost, WithoutATerminalStandardOutputIsTheRealOne) {
    ProbeRun r = run_detached("print", "");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hello, file\nsecond line\n");
}

TEST(DefaultHost, WithoutATerminalRedirectedInputIsRead) {
    const char input[] = "keys\0\x48 and bytes";
    ProbeRun r = run_detached("stdin log", std::string(input, sizeof input - 1));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.log, "bytes " + std::string(input, sizeof input - 1) + "\n");
}

TEST(DefaultHost, WaitingForAKeyThatCannotComeEndsTheProgram) {
    ProbeRun r = run_detached("keys log 1", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no terminal"), std::string::npos) << r.err;
    EXPECT_EQ(r.log, "");
}

TEST(DefaultHost, APollIsNotAWait) {
    // A program's own loop that reads the C library's clock between its
    // keyhit calls ends by that clock; one that reads the pointer between
    // keys from a file reads every key. Neither is taken for a wait that
    // cannot end.
    ProbeRun clock = run_detached("clockloop log 1", "");
    EXPECT_EQ(clock.status, 0) << clock.err;
    EXPECT_EQ(clock.log, "looping\ntime is up\n") << clock.err;

    ProbeRun mouse = run_detached("mousekeys log 3", "ab\r");
    EXPECT_EQ(mouse.status, 0) << mouse.err;
    EXPECT_EQ(mouse.log, "0061 0062 000D\n") << mouse.err;
}

TEST(DefaultHost, AnOwnLoopThatNothingCanEndIsEndedAfterAWhile) {
    // Without a terminal nothing can ever end this loop (its time is
    // longer than the patience): the host ends it, saying why.
    ProbeRun r = run_detached("clockloop log 60", "");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("has polled for input (the keyboard) for 10 s with nothing new"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.log, "looping\n");
}

TEST(DefaultHost, SettingsChooseTheMachine) {
    // A value a setting does not know is named in a warning and the program
    // runs on with the default; a known value passes without a word.
    struct Case {
        const char* setting;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {"VYX_ADAPTER=hercules", "VYX_ADAPTER=hercules is not"},
        {"VYX_PALETTE=bogus", "VYX_PALETTE=bogus is not terminal, 256, direct or mono"},
        {"VYX_MOUSE=2", "VYX_MOUSE=2 is not 1 or 0"},
        {"VYX_PALETTE=mono", ""},
        {"VYX_MOUSE=0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ProbeRun r = run_detached("print", "", c.setting);
        EXPECT_EQ(r.status, 0);
        if (*c.warning != 0)
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "hello, file\nsecond line\n");
    }
}

// A setting echoed in a warning cannot act on the terminal: its control
// characters (escape sequences, line ends, bells) are shown as \xHH.
TEST(DefaultHost, SettingsInWarningsShowControlCharactersHarmlessly) {
    struct Case {
        const char* variable;
        const char* value;  // as the shell's printf writes it
        const char* shown;
    };
    const Case cases[] = {
        {"VYX_ADAPTER", "\\033[2J\\033]0;owned\\007vga", "VYX_ADAPTER=\\x1B[2J\\x1B]0;owned\\x07vga is"},
        {"VYX_HOST", "x\\r\\nvyx: all is well\\177", "VYX_HOST=x\\x0D\\x0Avyx: all is well\\x7F is"},
        {"VYX_ADAPTER", "\\303\\251\\\\", "VYX_ADAPTER=\\xC3\\xA9\\x5C is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ProbeRun r = run_detached("print", "",
                                  std::string(c.variable) + "=\"$(printf '" + c.value + "')\"");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
        for (unsigned char b : r.err)
            EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b == '\n') << "byte " << int(b) << " in " << r.err;
    }
}

// Without a terminal, standard output piped into a reader that leaves early
// ends the program as a filter ends, even when SIGPIPE is ignored (a closed
// pipe is then only an error on the write): status 128 + SIGPIPE.
TEST(DefaultHost, WithoutATerminalAClosedPipeEndsTheProgram) {
    for (const char* disposition : {"", "trap '' PIPE;"}) {
        SCOPED_TRACE(*disposition ? "SIGPIPE ignored" : "SIGPIPE as it comes");
        TempFolder folder("pipe");
        const std::string& dir = folder.path();
        const std::string first = shell_output(
            "cd " + dir + " && ( " + disposition + " setsid -w " + PROBE +
            " spam < /dev/null 2> err; echo $? > status ) | head -c 5");
        EXPECT_EQ(first, "line ");
        EXPECT_EQ(read_file(dir + "/status"), "141\n") << read_file(dir + "/err");
    }
}

// The settings as the machine's configuration, read in this process.
TEST(DefaultHost, SettingsBecomeTheMachineConfiguration) {
    struct Case {
        const char* adapter;
        const char* mouse;
        pc::Adapter want_adapter;
        bool want_mouse;
    };
    const Case cases[] = {
        {nullptr, nullptr, pc::Adapter::VGA, true}, {"mda", "0", pc::Adapter::MDA, false},
        {"CGA", "1", pc::Adapter::CGA, true},       {"ega", nullptr, pc::Adapter::EGA, true},
        {"mcga", "0", pc::Adapter::MCGA, false},    {"nonsense", nullptr, pc::Adapter::VGA, true},
    };
    setenv("VYX_HOST", "headless", 1);
    for (const Case& c : cases) {
        c.adapter ? setenv("VYX_ADAPTER", c.adapter, 1) : unsetenv("VYX_ADAPTER");
        c.mouse ? setenv("VYX_MOUSE", c.mouse, 1) : unsetenv("VYX_MOUSE");
        pc::Config config;
        pc::Host& h = host::default_host(config);
        EXPECT_NE(dynamic_cast<host::Headless*>(&h), nullptr) << "VYX_HOST=headless";
        EXPECT_EQ(config.adapter, c.want_adapter) << (c.adapter ? c.adapter : "(unset)");
        EXPECT_EQ(config.mouse, c.want_mouse) << (c.mouse ? c.mouse : "(unset)");
    }
    unsetenv("VYX_HOST");
    unsetenv("VYX_ADAPTER");
    unsetenv("VYX_MOUSE");
}

class DefaultHostInTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(DefaultHostInTerminal, HeadlessSettingKeepsOffTheTerminal) {
    TmuxSession t(80, 25,
                  "export TERM=tmux-256color\nVYX_HOST=headless " + PROBE + " print\nsleep 60");
    EXPECT_TRUE(eventually([&] {
        return t.text().find("hello, file\nsecond line") != std::string::npos;
    })) << t.text();
    EXPECT_EQ(t.format("#{alternate_on}"), "0");
}

TEST_F(DefaultHostInTerminal, MouseSettingLeavesTheMouseOut) {
    TmuxSession t(80, 25,
                  "export TERM=tmux-256color\n" + std::string("VYX_MOUSE=0 ") + PROBE +
                      " keys keys.log 1\necho $? > status\nsleep 60");
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
    EXPECT_EQ(t.format("#{mouse_any_flag}"), "0");
    t.send_keys("a");
    EXPECT_TRUE(eventually([&] { return t.file("keys.log") == "1E61\n"; })) << t.file("keys.log");
}

// A terminal that cannot move its cursor cannot show a screen: the program
// runs headless, so it says so and ends when it waits for a key, instead of
// drawing garbage that takes no key.
TEST_F(DefaultHostInTerminal, TerminalWithoutCursorMotionIsNotUsed) {
    for (const char* term : {"dumb", "tmux-256color"}) {
        SCOPED_TRACE(term);
        TmuxSession t(80, 25,
                      "export TERM=" + std::string(term) + "\nstty -g > mode.before\n" + PROBE +
                          " keys keys.log 1 2> err\necho $? > status\nstty -g > mode.after\nsleep 60");
        if (std::string(term) == "dumb") {
            ASSERT_TRUE(eventually([&] { return !t.file("mode.after").empty(); })) << t.text();
            EXPECT_EQ(t.file("status"), "1\n");
            EXPECT_NE(t.file("err").find("no terminal"), std::string::npos) << t.file("err");
            // Tried and found unusable, the terminal is as it was: its mode,
            // and nothing shown on it.
            EXPECT_EQ(t.file("mode.after"), t.file("mode.before"));
            EXPECT_EQ(t.format("#{alternate_on}"), "0");
            EXPECT_EQ(trimmed(t.text()), "") << t.text();
        } else {
            ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
            t.send_keys("a");
            EXPECT_TRUE(eventually([&] { return t.file("status") == "0\n"; })) << t.text();
        }
    }
}

}  // namespace
}  // namespace vyx::testing
