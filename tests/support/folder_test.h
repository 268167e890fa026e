// A folder of a test's own under the temporary folder, the one way every
// test folder makes one: <temporary folder>/vyx-<what>-XXXXXX, new and empty
// when it is made, removed with everything in it when it ends.
//
// TempFolder is the folder itself, for a test (or one case of a table) that
// wants one, or several; with `enter` it is the current directory while it
// lasts, and the old one is back after. FolderTest is the fixture of a test
// suite whose every test has one, as `dir_`.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace vyx::testing {

class TempFolder {
  public:
    explicit TempFolder(const std::string& what, bool enter = false) {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / ("vyx-" + what + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a folder " << pattern;
            return;
        }
        path_ = pattern;
        if (enter) {
            old_cwd_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TempFolder() {
        std::error_code error;
        if (!old_cwd_.empty()) {
            std::filesystem::current_path(old_cwd_, error);
            if (error) ADD_FAILURE() << "cannot go back to " << old_cwd_ << ": " << error.message();
        }
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path ("" when it could not be made: the test has failed).
    const std::string& path() const { return path_; }
    // The path of `name` in the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file of these bytes at `name`, relative to the folder.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

  private:
    std::string path_;
    std::filesystem::path old_cwd_;
};

class FolderTest : public ::testing::Test {
  protected:
    explicit FolderTest(std::string what) : what_(std::move(what)) {}
    void SetUp() override {
        folder_.emplace(what_);
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    std::string dir_;

  private:
    std::string what_;
    std::optional<TempFolder> folder_;
};

}  // namespace vyx::testing
