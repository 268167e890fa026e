// A test fixture with a folder of each test's own, made empty before the test
// and removed after it: <temporary folder>/vyx-<what>-<pid>-<test name>.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace vyx::testing {

class FolderTest : public ::testing::Test {
  protected:
    explicit FolderTest(std::string what) : what_(std::move(what)) {}
    void SetUp() override {
        dir_ = (std::filesystem::path(::testing::TempDir()) /
                ("vyx-" + what_ + "-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;

  private:
    std::string what_;
};

}  // namespace vyx::testing
