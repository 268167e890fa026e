// A fresh folder under the system's temporary folder, made the current
// directory for the lifetime of the object; afterwards the old current
// directory is back and the folder is gone with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace vyx::testing {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix) : old_cwd_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no scratch folder " << pattern;
            return;
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_cwd_, ignored);
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file of these bytes at `name`, relative to the folder.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path old_cwd_;
    std::string path_;
};

}  // namespace vyx::testing
