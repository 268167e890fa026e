// Screenshots of whole programs: vyx-shot running the demo from a key file
// (pictures at the named moments, in each format, on each card, in a loop
// that never waits), its refusals, and VYX_SNAPSHOT on its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/png.h"
#include "tests/support/folder_test.h"

namespace vyx::render {
namespace {

namespace fs = std::filesystem;

// Both programs are run from the build tree, so they must be built before these tests can pass.
const std::string SHOT = std::string(VYX_BINARY_DIR) + "/tools/vyx-shot";
const std::string DEMO = std::string(VYX_BINARY_DIR) + "/demo/vyx_demo";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, not an
// error, so a missing picture or listing shows up as a failed search in the caller.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the key file, the pictures and both output streams of a test in its own folder. `dir_` is
// filled in SetUp, so the path helpers work from a test's body but not from a constructor.
class ShotTool : public testing::FolderTest {
  protected:
    ShotTool() : FolderTest("shot") {}
    // A file of the test's folder.
    fs::path in_dir(const std::string& name) const { return fs::path(dir_) / name; }

    // Runs a command line; its status, with standard error kept in err_.
    int run(const std::string& command) {
        // Both redirections replace the files of the run before, so `out` and `err_` describe the
        // latest run only.
        std::string line = command + " >" + in_dir("out").string() + " 2>" + in_dir("err").string();
        int status = std::system(line.c_str());
        err_ = read_file(in_dir("err"));
        // -1 equals no status a test expects, so a shell that could not be started or was killed
        // fails the check.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Options go ahead of the key file and the program. The shots folder is not emptied between
    // calls, so a second call in one test adds to the first one's pictures.
    int shoot(const std::string& keys, const std::string& options = "") {
        // The unnamed stream closes at the end of this statement, so the keys are on disk before
        // the tool reads them.
        std::ofstream(in_dir("tour.keys")) << keys;
        return run(SHOT + " -t 30 -o " + in_dir("shots").string() + " " + options + " " +
                   in_dir("tour.keys").string() + " " + DEMO);
    }
    fs::path shots(const std::string& name) const { return in_dir("shots") / name; }

    std::string err_;
};

TEST_F(ShotTool, PicturesAtTheNamedMomentsInEveryFormat) {
    ASSERT_EQ(shoot("shot intro\n"
                    "key Space f\n"
                    "shot files\n"
                    "key Esc q x\n",
                    "-f png,ans,txt"),
              0)
        << err_;
    EXPECT_NE(read_file(shots("intro.txt")).find("Press any key to begin"), std::string::npos);
    std::string files = read_file(shots("files.txt"));
    EXPECT_NE(files.find("Load"), std::string::npos) << files;
    EXPECT_NE(files.find("Directory"), std::string::npos) << files;
    // ESC [0;38;2; resets the attributes and starts a 24-bit foreground colour.
    EXPECT_NE(read_file(shots("files.ans")).find("\x1b[0;38;2;"), std::string::npos);
    Image png = read_png(shots("files.png"));
    EXPECT_EQ(png.width, 720);
    EXPECT_EQ(png.height, 400);
    EXPECT_NE(read_file(in_dir("out")).find("files.png"), std::string::npos) << "the pictures are listed";
}

TEST_F(ShotTool, EachCardsLook) {
    const std::pair<const char*, std::pair<int, int>> cards[] = {
        {"cga", {640, 200}}, {"ega", {640, 350}}, {"mda", {720, 350}}, {"mcga", {640, 400}}};
    for (auto [card, size] : cards) {
        // All four runs share one shots folder; the prefix gives names such as cga-files.png, so
        // no card is checked against another's picture.
        std::string prefix = std::string(card) + "-";
        ASSERT_EQ(shoot("key Space f\nshot files\nkey Esc q x\n", "-a " + std::string(card) + " -p " + prefix), 0)
            << card << err_;
        Image png = read_png(shots(prefix + "files.png"));
        EXPECT_EQ(png.width, size.first) << card;
        EXPECT_EQ(png.height, size.second) << card;
    }
}

TEST_F(ShotTool, WaitReachesALoopThatNeverGoesIdle) {
    // The random windows shuffle until a key, checking the keyboard without
    // ever waiting: the picture and the key come from inside those checks.
    ASSERT_EQ(shoot("key Space d d\nwait 300ms\nshot random\nkey x Esc q x\n", "-f txt"), 0) << err_;
    std::string random = read_file(shots("random.txt"));
    size_t windows = 0;
    // Stepping one past each match keeps find from returning the same one forever.
    for (size_t at = 0; (at = random.find("Window", at)) != std::string::npos; ++at) ++windows;
    EXPECT_GE(windows, 10u) << random;
    EXPECT_EQ(std::count(random.begin(), random.end(), '\n'), 50) << "shot in the 50-row mode";
}

TEST_F(ShotTool, RefusesABadKeyFileBeforeRunning) {
    EXPECT_EQ(shoot("shot intro\nkey Space\nkye q\n"), 2);
    EXPECT_NE(err_.find("tour.keys:3: unknown step 'kye'"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(shots("intro.png")));
    EXPECT_EQ(run(SHOT + " -a hercules " + in_dir("tour.keys").string() + " " + DEMO), 2);
    EXPECT_NE(err_.find("mda, cga, ega, vga or mcga"), std::string::npos) << err_;
}

TEST_F(ShotTool, SaysWhichShotsTheProgramEndedBefore) {
    EXPECT_EQ(shoot("shot intro\nkey Space q x\nshot after\n"), 1);
    EXPECT_TRUE(fs::exists(shots("intro.png")));
    EXPECT_NE(err_.find("tour.keys:3: shot after was not taken"), std::string::npos) << err_;
}

TEST_F(ShotTool, SnapshotSettingAloneTakesEveryChangedScreen) {
    fs::path snaps = in_dir("every");
    // No input at all: the demo shows its first screens, then ends because
    // nothing can ever be typed.
    run("VYX_HOST=headless VYX_SNAPSHOT=" + snaps.string() + " VYX_SNAPSHOT_FORMATS=png,txt " + DEMO +
        " </dev/null");
    ASSERT_TRUE(fs::exists(snaps / "screen-0001.png")) << err_;
    ASSERT_TRUE(fs::exists(snaps / "screen-0001.txt"));
    std::string previous;
    int count = 0;
    // Counts up from 0001 to the first missing number. Only neighbours are compared, so a screen
    // may come back later, and the first passes against the empty `previous`.
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "screen-%04d.png", i);
        if (!fs::exists(snaps / name)) break;
        Image img = read_png(snaps / name);
        std::string pixels(img.rgb.begin(), img.rgb.end());
        EXPECT_NE(pixels, previous) << name << " repeats the screen before it";
        previous = pixels;
        ++count;
    }
    // With fewer than two pictures, no real pair would have been compared.
    EXPECT_GE(count, 2);
    EXPECT_NE(read_file(snaps / "screen-0001.txt").find("VYX_DEMO"), std::string::npos);
}

}  // namespace
}  // namespace vyx::render
