// The tools as a user calls them: GNU options, long and short, --help on
// standard output, a mistake said with a pointer to --help and status 2,
// every file written named on standard output, and vyx-export's temporary
// log in a folder of its own under TMPDIR, gone at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/folder_test.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

const std::string TOOLS = VYX_BINARY_DIR "/tools/";
const std::string DEMO_DIR = VYX_BINARY_DIR "/demo";

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ToolOptions : public FolderTest {
  protected:
    ToolOptions() : FolderTest("tool-options") {}
    // Runs a command line in the demo's folder: its exit status, with its
    // standard output in out_ and standard error in err_.
    int run(const std::string& command) {
        const std::string line = "cd " + DEMO_DIR + " && " + command + " >" + dir_ + "/out 2>" + dir_ + "/err";
        const int status = std::system(line.c_str());
        out_ = contents(dir_ + "/out");
        err_ = contents(dir_ + "/err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out_, err_;
};

TEST_F(ToolOptions, HelpOnStandardOutputAndMistakesPointToIt) {
    struct Case {
        const char* tool;
        const char* arguments;
        int status;
        const char* out;  // in standard output
        const char* err;  // in standard error
    };
    const Case cases[] = {
        {"vyx-shot", "--help", 0, "Usage: vyx-shot [OPTION]... KEYFILE PROGRAM", ""},
        {"vyx-shot", "-h", 0, "--formats=FORMATS", ""},
        {"vyx-export", "--help", 0, "Usage: vyx-export [OPTION]... RECORDING PROGRAM", ""},
        {"vyx-export", "-h", 0, "--cast=FILE", ""},
        {"vyx-shot", "--no-such-option k ./vyx_demo", 2, "", "Try 'vyx-shot --help'"},
        {"vyx-shot", "--time-limit=soon k ./vyx_demo", 2, "", "a whole number of seconds"},
        {"vyx-shot", "--formats=bmp k ./vyx_demo", 2, "", "the formats are png, ans and txt"},
        {"vyx-shot", "", 2, "", "a key file and a program are needed"},
        {"vyx-export", "--cast", 2, "", "requires an argument"},
        {"vyx-export", "rec ./vyx_demo", 2, "", "give --cast=FILE, --gif=FILE or both"},
        {"vyx-export", "--cast=a.cast --frames=log rec", 2, "", "--frames=LOG takes no recording"},
        {"vyx-export", "--bogus", 2, "", "Try 'vyx-export --help'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        EXPECT_EQ(run(TOOLS + c.tool + " " + c.arguments), c.status) << err_;
        EXPECT_NE(out_.find(c.out), std::string::npos) << out_;
        EXPECT_NE(err_.find(c.err), std::string::npos) << err_;
        if (c.status != 0) {
            EXPECT_EQ(out_, "");
        }
    }
}

TEST_F(ToolOptions, ShotNamesEveryFileItWroteInEveryFormat) {
    std::ofstream(dir_ + "/tour.keys") << "shot intro\nkey Space\nshot begin\nkey Space q x\n";
    ASSERT_EQ(run(TOOLS + "vyx-shot --time-limit=30 --output=" + dir_ + "/shots --formats=png,txt --no-mouse " +
                  dir_ + "/tour.keys ./vyx_demo"),
              0)
        << err_;
    std::string expected;
    for (const char* name : {"intro", "begin"})
        for (const char* ext : {".png", ".txt"}) {
            const std::string path = dir_ + "/shots/" + name + ext;
            EXPECT_TRUE(fs::exists(path)) << path;
            expected += path + "\n";
        }
    EXPECT_EQ(out_, expected);
}

// The demo's introduction and its bar, on the EGA.
const char* const RECORDING = "vyx-recording 1\nadapter ega\nevents\n0.5 input key 3920\n1.0 input key 3920\n";

TEST_F(ToolOptions, ExportLogsUnderTmpdirAndNamesWhatItWrote) {
    std::ofstream(dir_ + "/rec") << RECORDING;
    fs::create_directory(dir_ + "/tmp");
    // --cast=FILE and --title TEXT: both forms of a long option's value.
    ASSERT_EQ(run("TMPDIR=" + dir_ + "/tmp " + TOOLS + "vyx-export --cast=" + dir_ + "/a.cast --title Demo " +
                  dir_ + "/rec ./vyx_demo"),
              0)
        << err_;
    EXPECT_EQ(out_, dir_ + "/a.cast\n");
    EXPECT_NE(contents(dir_ + "/a.cast").find("\"title\": \"Demo\""), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_ + "/tmp")) << "the temporary folder is removed";

    // A TMPDIR that cannot hold a folder is said, and nothing is written.
    EXPECT_EQ(run("TMPDIR=" + dir_ + "/missing " + TOOLS + "vyx-export --cast=" + dir_ + "/b.cast " + dir_ +
                  "/rec ./vyx_demo"),
              1);
    EXPECT_NE(err_.find("cannot make a temporary folder in " + dir_ + "/missing"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ + "/b.cast"));
    EXPECT_EQ(out_, "");
}

}  // namespace
}  // namespace vyx::testing
