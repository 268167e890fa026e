// Every message that shows an outside value (a setting, a file's name, a
// program's name, a line of a file) shows it safely: no control byte, no
// NUL, no byte above ASCII reaches the terminal, only its \xHH form, and a
// long value is cut with a mark. And a picture never follows a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/folder_test.h"
#include "tests/terminal/tmux.h"

namespace vyx::testing {
namespace {

const std::string DEMO_DIR = VYX_BINARY_DIR "/demo";
const std::string SHOT = VYX_BINARY_DIR "/tools/vyx-shot";
const std::string PROBE = VYX_BINARY_DIR "/tests/terminal/terminal_probe";

class Messages : public FolderTest {
  protected:
    Messages() : FolderTest("messages") {}
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
};

// Only printable ASCII and line ends.
std::string unsafe_bytes(const std::string& text) {
    std::string bad;
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c >= 0x7F) bad += std::to_string(c) + " ";
    return bad;
}

TEST_F(Messages, HostileValuesAreShownEscapedInEveryMessage) {
    const std::string esc = "$(printf '\\033]2;pwned\\007')";
    write("keys", std::string("key Enter\n\033[2Jboom\n"));
    write("nul", std::string("vyx-recording 1\nevents\n1.0 key 1E") + '\0' + "61\n");
    write("ok", "shot a\n");
    write("digits", "vyx-recording 1\nevents\n" + std::string(5000, '7') + " key 1E61\n");
    struct Case {
        const char* what;
        std::string command;
        std::string said;  // a part of the message, exactly
    };
    const Case cases[] = {
        {"a snapshot folder", "VYX_HOST=headless VYX_SNAPSHOT=\"" + esc + "/no/such\" " + PROBE + " done",
         "VYX_SNAPSHOT: cannot make \\x1B]2;pwned\\x07/no/such"},
        {"a snapshot key file", "VYX_HOST=headless VYX_SNAPSHOT=. VYX_SNAPSHOT_SCRIPT=\"" + esc + "\" " + PROBE + " done",
         "VYX_SNAPSHOT_SCRIPT: \\x1B]2;pwned\\x07: cannot read it"},
        {"a snapshot prefix", "VYX_HOST=headless VYX_SNAPSHOT=. VYX_SNAPSHOT_SCRIPT=ok VYX_SNAPSHOT_PREFIX=\"" + esc +
                                  "\" " + PROBE + " done",
         "VYX_SNAPSHOT_PREFIX=\\x1B]2;pwned\\x07"},
        {"a key file's line", SHOT + " keys " + PROBE + " done", "unknown step '\\x1B[2Jboom'"},
        {"a key file's name", SHOT + " \"" + esc + "\" " + PROBE + " done", "vyx-shot: \\x1B]2;pwned\\x07: cannot read it"},
        {"a program's name", "printf 'shot a\\n' > k; " + SHOT + " k \"" + esc + "\"", "cannot run \\x1B]2;pwned\\x07"},
        {"a recording's name", "VYX_HOST=headless VYX_RECORD=\"" + esc + "/no/such\" " + PROBE + " done",
         "VYX_RECORD=\\x1B]2;pwned\\x07/no/such: cannot write it"},
        {"a NUL in a recording", "VYX_HOST=headless VYX_REPLAY=nul " + PROBE + " done",
         "line 3: '1E\\x0061' is not four hex digits"},
        {"a 5,000-digit time", "VYX_HOST=headless VYX_REPLAY=digits " + PROBE + " done",
         "line 3: '7777777777777777777777777777777777777777... (4960 more bytes)' is not a time in seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.command.find(SHOT) != std::string::npos && !std::ifstream(SHOT)) continue;
        const std::string out = shell_output("cd " + dir_ + " && (" + c.command + ") 2>&1 >/dev/null </dev/null");
        EXPECT_EQ(unsafe_bytes(out), "") << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_LT(out.size(), 2000u) << out;
    }
}

TEST_F(Messages, APictureReplacesALinkByItsNameAndLeavesItsTargetAlone) {
    write("target", "not to be touched");
    shell_output("cd " + dir_ + " && mkdir shots && ln -s ../target shots/screen-0001.png");
    // The demo's introduction, then keys to quit: its first idle point is a picture.
    const std::string out = shell_output("cd " + DEMO_DIR + " && printf 'xxqx' | VYX_HOST=headless VYX_SNAPSHOT=" +
                                         dir_ + "/shots ./vyx_demo 2>&1 >/dev/null; echo status $?");
    if (out.find("is ignored") != std::string::npos) GTEST_SKIP() << out;
    EXPECT_NE(out.find("status 0"), std::string::npos) << out;
    struct stat st {};
    ASSERT_EQ(lstat((dir_ + "/shots/screen-0001.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is still there";
    std::ifstream target(dir_ + "/target");
    std::string text((std::istreambuf_iterator<char>(target)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not to be touched");
}

}  // namespace
}  // namespace vyx::testing
