// The terminal host keeps listening whatever the program is busy with: input
// that never pauses, a command that never stops writing, a huge file typed,
// a program that stops calling the library. Every signal that ends the
// program, and the loss of the terminal, end it with the terminal restored.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/signals.h"
#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";
const std::string DEMO = VYX_BINARY_DIR "/demo/vyx_demo";

// Whether the process is gone (or only a zombie left for its reaper).
bool ended(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] == 'Z';
}

int read_pid(const TmuxSession& t, const std::string& file) {
    int pid = 0;
    return std::sscanf(t.file(file).c_str(), "pid %d", &pid) == 1 ? pid : 0;
}

class TerminalListening : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    }
};

// Each long loop against each way to end the program.
TEST_F(TerminalListening, LongLoopsEndOnCtrlCSignalsAndALostTerminal) {
    enum class End { CTRL_C, TERM, HUP, LOST_TERMINAL };
    struct Loop {
        const char* name;
        std::string setup;  // shell lines before the program
        std::string run;    // the program's line: it writes "pid N" to the file pid
        std::string marker; // a command left running, to look for afterwards ("" none)
    };
    const std::string yes_marker = "vyx-yes-" + std::to_string(getpid());
    const Loop loops[] = {
        {"input that never pauses", "",
         "sh -c 'echo pid $$ > pid; exec " + DEMO + " < /dev/zero'", ""},
        {"a command that never pauses", "",
         PROBE + " command pid 'yes " + yes_marker + "'", "yes " + yes_marker},
        {"a 99 MB file typed", "truncate -s 99M big",
         PROBE + " command pid 'type big'", ""},
    };
    struct Case {
        size_t loop;
        End end;
        const char* status;
    };
    const Case cases[] = {
        {0, End::CTRL_C, "130"}, {0, End::TERM, "143"}, {0, End::HUP, "129"},
        {0, End::LOST_TERMINAL, ""}, {1, End::CTRL_C, "130"}, {1, End::TERM, "143"},
        {1, End::LOST_TERMINAL, ""}, {2, End::CTRL_C, "130"}, {2, End::TERM, "143"},
    };
    const char* end_names[] = {"Ctrl-C", "SIGTERM", "SIGHUP", "the terminal closed"};
    for (const Case& c : cases) {
        const Loop& loop = loops[c.loop];
        SCOPED_TRACE(std::string(loop.name) + ", " + end_names[static_cast<int>(c.end)]);
        TmuxSession t(80, 25, script(loop.setup + "\n" + loop.run));
        int pid = 0;
        ASSERT_TRUE(eventually([&] { return (pid = read_pid(t, "pid")) != 0; })) << t.text();
        ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; })) << t.text();
        // Well into its loop: the screen drawn, the command started.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_FALSE(ended(pid)) << "the program did not keep running";
        switch (c.end) {
            case End::CTRL_C: t.send_bytes("\x03"); break;
            case End::TERM: kill(pid, SIGTERM); break;
            case End::HUP: kill(pid, SIGHUP); break;
            case End::LOST_TERMINAL: t.tmux("kill-server"); break;
        }
        EXPECT_TRUE(eventually([&] { return ended(pid); }, 5)) << "the program is still running";
        if (c.end != End::LOST_TERMINAL) {
            expect_terminal_restored(t, end_names[static_cast<int>(c.end)]);
            EXPECT_EQ(trimmed(t.file("status")), c.status);
        }
        if (!loop.marker.empty()) {
            EXPECT_TRUE(eventually(
                [&] { return shell_output("pgrep -f -x '" + loop.marker + "'").empty(); }, 5))
                << "the command was left running";
        }
    }
}

// A program that no longer calls the library: the first Ctrl-C waits for
// it in vain, the second gives the terminal back and ends it at once.
TEST_F(TerminalListening, SecondInterruptEndsAProgramThatStoppedListening) {
    struct Case {
        const char* name;
        std::function<void(const TmuxSession&, int pid)> interrupt;
        const char* status;
    };
    const Case cases[] = {
        {"Ctrl-C twice", [](const TmuxSession& t, int) { t.send_bytes("\x03"); }, "130"},
        {"SIGTERM twice", [](const TmuxSession&, int pid) { kill(pid, SIGTERM); }, "143"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession t(80, 25, script(PROBE + " spin spin.log"));
        int pid = 0;
        ASSERT_TRUE(eventually([&] { return (pid = read_pid(t, "spin.log")) != 0; }));
        ASSERT_TRUE(eventually([&] { return t.text().find("spin!") != std::string::npos; }))
            << t.text();
        c.interrupt(t, pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_FALSE(ended(pid)) << "ended before it was asked twice";
        c.interrupt(t, pid);
        expect_terminal_restored(t, c.name);
        EXPECT_EQ(trimmed(t.file("status")), c.status);
    }
}

// A program that no longer calls the library and has lost its terminal
// (a hang-up, or the terminal closed) does not outlive it: it ends within
// about a second, the terminal given back where there still is one.
TEST_F(TerminalListening, AHangUpEndsAProgramThatStoppedListening) {
    enum class How { HUP, INT_THEN_HUP, TERMINAL_CLOSED };
    struct Case {
        const char* name;
        How how;
    };
    const Case cases[] = {
        {"SIGHUP", How::HUP},
        {"SIGINT, then SIGHUP", How::INT_THEN_HUP},
        {"the terminal closed", How::TERMINAL_CLOSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession t(80, 25, script(PROBE + " spin spin.log"));
        int pid = 0;
        ASSERT_TRUE(eventually([&] { return (pid = read_pid(t, "spin.log")) != 0; }));
        ASSERT_TRUE(eventually([&] { return t.text().find("spin!") != std::string::npos; }))
            << t.text();
        switch (c.how) {
            case How::HUP: kill(pid, SIGHUP); break;
            case How::INT_THEN_HUP:
                kill(pid, SIGINT);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ASSERT_FALSE(ended(pid)) << "ended on the first interrupt";
                kill(pid, SIGHUP);
                break;
            case How::TERMINAL_CLOSED: t.tmux("kill-server"); break;
        }
        EXPECT_TRUE(eventually([&] { return ended(pid); }, 5)) << "still running: an orphan";
        if (c.how == How::TERMINAL_CLOSED) {
            kill(pid, SIGKILL);
            continue;
        }
        expect_terminal_restored(t, c.name);
        EXPECT_EQ(trimmed(t.file("status")), "129");
    }
}

// Raw output written with write(1) and not yet shown reaches the terminal
// on the ways out that run no exit routines: a crash, a second SIGTERM.
TEST_F(TerminalListening, RawOutputNotYetShownSurvivesACrashOrAForcedEnd) {
    struct Case {
        const char* name;
        const char* what;
        bool terminate;
    };
    const Case cases[] = {{"a crash", "crash", false}, {"SIGTERM twice", "spin", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession t(80, 25, script(PROBE + " rawspin spin.log " + c.what));
        int pid = 0;
        ASSERT_TRUE(eventually([&] { return (pid = read_pid(t, "spin.log")) != 0; }));
        if (c.terminate) {
            ASSERT_TRUE(eventually([&] { return t.text().find("spin!") != std::string::npos; }));
            kill(pid, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(pid, SIGTERM);
        }
        expect_terminal_restored(t, c.name);
        EXPECT_NE(t.history().find("raw before the end"), std::string::npos) << t.history();
    }
}

// Stopped and continued, the program has its terminal mode back, the
// interrupt character included: a program that no longer listens still ends
// on Ctrl-C twice. The shell runs it as a job and puts it back in front.
TEST_F(TerminalListening, InterruptCharacterSurvivesAStop) {
    TmuxSession t(80, 25,
                  script("set -m\n" + PROBE +
                         " spin spin.log\necho $? > stopped\n"
                         "while [ ! -e go ]; do sleep 0.05; done\nfg"));
    int pid = 0;
    ASSERT_TRUE(eventually([&] { return (pid = read_pid(t, "spin.log")) != 0; }));
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
    kill(pid, SIGTSTP);
    ASSERT_TRUE(eventually([&] { return !t.file("stopped").empty(); })) << t.text();
    std::ofstream(t.dir() + "/go") << "\n";
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on} #{mouse_any_flag}") == "1 1"; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    t.send_bytes("\x03");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(ended(pid)) << "ended before it was asked twice";
    t.send_bytes("\x03");
    expect_terminal_restored(t, "after the stop");
    EXPECT_EQ(trimmed(t.file("status")), "130");
}

// Every signal the host handles, each sent to a program waiting for a key:
// the orderly ones end it through its exit routines with status 128 + the
// signal, the others at once; the terminal is restored either way.
TEST_F(TerminalListening, EveryHandledSignalRestoresTheTerminal) {
    struct Case {
        int sig;
        bool orderly;
    };
    std::vector<Case> cases;
    const auto orderly = host::terminal_signals::orderly_signals();
    const auto immediate = host::terminal_signals::immediate_signals();
    for (size_t i = 0; i < orderly.count; ++i) cases.push_back({orderly.signals[i], true});
    for (size_t i = 0; i < immediate.count; ++i) cases.push_back({immediate.signals[i], false});
    ASSERT_GE(cases.size(), 19u);
    // The programs wait without using the processor: all run at once.
    std::vector<std::unique_ptr<TmuxSession>> sessions;
    std::vector<int> pids;
    for (size_t i = 0; i < cases.size(); ++i)
        sessions.push_back(std::make_unique<TmuxSession>(80, 25, script(PROBE + " wait wait.log")));
    for (auto& t : sessions) {
        int pid = 0;
        ASSERT_TRUE(eventually([&] { return (pid = read_pid(*t, "wait.log")) != 0; }));
        ASSERT_TRUE(eventually([&] { return t->text().find("wait!") != std::string::npos; }))
            << t->text();
        pids.push_back(pid);
    }
    for (size_t i = 0; i < cases.size(); ++i) kill(pids[i], cases[i].sig);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const TmuxSession& t = *sessions[i];
        const std::string name = std::string("signal ") + std::to_string(c.sig) + " (" +
                                 sigabbrev_np(c.sig) + ")";
        SCOPED_TRACE(name);
        expect_terminal_restored(t, name);
        // A sanitizer reports these crashes itself and chooses the status.
        const bool sanitizer_may_report = c.sig == SIGSEGV || c.sig == SIGBUS || c.sig == SIGFPE;
        if (sanitizer_may_report) {
            EXPECT_NE(trimmed(t.file("status")), "0");
        } else {
            EXPECT_EQ(trimmed(t.file("status")), std::to_string(128 + c.sig));
        }
        EXPECT_EQ(t.file("wait.log").find("exit routines ran") != std::string::npos, c.orderly);
    }
}

// Standard output piped into a reader that leaves early: the program ends
// as a filter does, with status 128 + SIGPIPE and the terminal restored.
TEST_F(TerminalListening, ClosedPipeEndsTheProgramQuietly) {
    TmuxSession t(80, 25,
                  script("{ " + PROBE + " spam; echo $? > spam_status; } | head -c1 > first"));
    expect_terminal_restored(t, "after the pipe closed");
    EXPECT_TRUE(eventually([&] { return !t.file("spam_status").empty(); }));
    EXPECT_EQ(trimmed(t.file("spam_status")), "141");
    EXPECT_EQ(t.file("first"), "l");
}

// A typed Ctrl-Z is a PC key (Ctrl-Z, 2C1Ah), as under DOS: the program
// gets it and goes on; it does not stop.
TEST_F(TerminalListening, TypedCtrlZIsAKey) {
    TmuxSession t(80, 25, script(PROBE + " keys keys.log 2"));
    ASSERT_TRUE(eventually([&] { return t.format("#{alternate_on}") == "1"; }));
    t.send_bytes("\x1a");
    ASSERT_TRUE(eventually([&] { return t.file("keys.log") == "2C1A\n"; })) << t.file("keys.log");
    t.send_keys("a");
    expect_terminal_restored(t, "after Ctrl-Z");
    EXPECT_EQ(t.file("keys.log"), "2C1A\n1E61\n");
    EXPECT_EQ(trimmed(t.file("status")), "0");
}

}  // namespace
}  // namespace vyx::testing
