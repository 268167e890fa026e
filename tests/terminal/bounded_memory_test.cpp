// Endless and huge inputs cost a program bounded memory: a recording, a
// frame log or an export fed /dev/zero is refused, naming the file, after
// at most its stated size; redirected input from /dev/zero is read for as
// long as it lasts with memory flat; standard output of any size keeps no
// more than a fixed amount in the console's record and in the held
// descriptor 1. Each program runs under an address-space limit well below
// what the unbounded growth would take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/terminal/shell_checks.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string DEMO_DIR = VYX_BINARY_DIR "/demo";
const std::string EXPORT = VYX_BINARY_DIR "/tools/vyx-export";
const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VYX_TEST_SANITIZED 1
#endif
#endif

// A shell prefix that limits what follows to `mb` megabytes: its address
// space, or under the sanitizers (which reserve far more address space than
// they use) its resident memory.
std::string limited(int mb) {
#ifdef VYX_TEST_SANITIZED
    return "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=" + std::to_string(mb) + " ";
#else
    return "ulimit -v " + std::to_string(mb * 1024) + "; ";
#endif
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

TEST(BoundedMemory, EndlessFilesAreRefusedNamingThem) {
    struct Case {
        const char* what;
        std::string command;
        int status;
        std::string said;
        bool needs_export;
    };
    const Case cases[] = {
        {"a replay", "VYX_HOST=headless VYX_REPLAY=/dev/zero ./vyx_demo", 2,
         "vyx: VYX_REPLAY=/dev/zero: larger than 32 MiB, the most a recording may hold\n", false},
        {"a frame log", EXPORT + " --cast /dev/null --frames /dev/zero", 1,
         "vyx-export: /dev/zero: not a frame log (it starts with \"vyx-frames 1\")\n", true},
        {"an export's recording", EXPORT + " --cast /dev/null /dev/zero ./vyx_demo", 1,
         "vyx: VYX_REPLAY=/dev/zero: larger than 32 MiB, the most a recording may hold\n"
         "vyx-export: the program showed nothing (exit status 2)\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_export && !exists(EXPORT)) continue;
        const std::string out = shell_output("cd " + DEMO_DIR + " && (" + limited(300) + c.command +
                                             " 2>&1 >/dev/null; echo \"status $?\")");
        EXPECT_EQ(out, c.said + "status " + std::to_string(c.status) + "\n");
    }
}

TEST(BoundedMemory, RedirectedInputWithoutEndKeepsMemoryFlat) {
    // The demo reads /dev/zero as keys for as long as it runs: alive after
    // two seconds, its peak memory the same after one second and after two.
    const std::string out = shell_output(
        "cd " + DEMO_DIR + " && (" + limited(300) +
        "VYX_HOST=headless ./vyx_demo </dev/zero >/dev/null 2>&1 & pid=$!; sleep 1;"
        " a=$(grep VmHWM /proc/$pid/status | tr -dc 0-9); sleep 1;"
        " b=$(grep VmHWM /proc/$pid/status | tr -dc 0-9); kill $pid; wait $pid;"
        " echo \"status $? grew $((b - a)) kB\")");
    long grew = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "status 143 grew %ld kB", &grew), 1) << out;
    EXPECT_LT(grew, 1024) << out;
}

TEST(BoundedMemory, StandardOutputOfAnySizeKeepsAFixedAmount) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
#ifdef VYX_TEST_SANITIZED
    GTEST_SKIP() << "megabytes through the console take minutes unoptimised; the normal build checks this";
#endif
    // 16 MiB through the runtime's puts onto the console, then through raw
    // write(1) into the held descriptor: the console's record once kept all
    // of it (twice over while it grew), the held file all of the raw bytes.
    // Peak memory is measured against a run that writes one MiB.
    TmuxSession t(80, 25,
                  script(limited(400) + PROBE + " flood flood.log 1 puts && " + PROBE + " flood flood.log 16 puts && " +
                         PROBE + " flood flood.log 16 raw"));
    ASSERT_TRUE(eventually([&] { return !t.file("status").empty(); }, 120)) << t.text();
    EXPECT_EQ(trimmed(t.file("status")), "0");
    const std::string log = t.file("flood.log");
    long small = 0, puts_peak = 0, raw_peak = 0, held = -1;
    ASSERT_EQ(std::sscanf(log.c_str(), "peak %ld kB\npeak %ld kB\npeak %ld kB\nheld %ld kB", &small, &puts_peak,
                          &raw_peak, &held),
              4)
        << log;
    EXPECT_LT(puts_peak - small, 4 * 1024) << log;
    EXPECT_LT(raw_peak - small, 4 * 1024) << log;
    EXPECT_LT(held, 1024) << log;
    expect_terminal_restored(t, "after the floods");
}

}  // namespace
}  // namespace vyx::testing
