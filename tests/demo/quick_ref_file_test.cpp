// Where the demonstration looks for its quick reference: the current folder
// first (the command as it always was), then the others in order, by full
// path (in double quotes when it has a blank); a path the command line
// cannot carry (one with a double quote) is passed over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "tests/support/folder_test.h"

namespace vyx::testing {
namespace {

namespace fs = std::filesystem;

class QuickRefFile : public ::testing::Test {
  protected:
    // A new folder of places, each empty.
    void SetUp() override {
        root_.reset();
        root_.emplace("qref-places");
        for (const char* folder : {"here", "beside", "data", "with space", "with \"quote"})
            fs::create_directories(root() / folder);
    }
    // The folder, holding the quick reference when `holds` is set.
    std::string folder(const char* name, bool holds) {
        if (holds) std::ofstream(root() / name / demo::QUICK_REF_FILE) << "text\n";
        return (root() / name).string();
    }
    fs::path root() const { return root_->path(); }
    std::optional<TempFolder> root_;
};

TEST_F(QuickRefFile, TheFirstFolderThatHoldsItIsTyped) {
    struct Case {
        const char* what;
        bool here, with_quote, with_space, beside, data;
        const char* typed;  // the folder named in the command; null: the name alone
    };
    const Case cases[] = {
        {"in the current folder", true, true, false, true, true, nullptr},
        {"beside the program", false, false, false, true, true, "beside"},
        {"only in the data folder", false, false, false, false, true, "data"},
        {"a path with a blank in double quotes", false, false, true, false, true, "with space"},
        {"a path with a double quote is passed over", false, true, false, false, true, "data"},
        {"nowhere: the name alone, for the usual message", false, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::vector<std::string> folders = {
            folder("here", c.here), folder("with \"quote", c.with_quote), folder("with space", c.with_space),
            folder("beside", c.beside), folder("data", c.data)};
        const std::string path = c.typed ? (root() / c.typed / demo::QUICK_REF_FILE).string() : "";
        const std::string expected = !c.typed ? std::string("type vyx_qref.txt")
                                     : path.find(' ') != std::string::npos ? "type \"" + path + "\""
                                                                           : "type " + path;
        EXPECT_EQ(demo::quick_ref_command(folders), expected) << c.what;
    }
}

TEST(QuickRefFolders, StartWithTheCurrentFolderThenTheProgramsOwn) {
    const std::vector<std::string> folders = demo::quick_ref_folders();
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], ".");
    EXPECT_EQ(fs::path(folders[1]), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace vyx::testing
