// Where the demonstration finds its quick-reference file: in the current
// folder, as always, and otherwise beside the executable or in the folder
// the installation put it in, so that an installed vyx_demo works from any
// folder.
#include <filesystem>
#include <system_error>

#include "demo/demo.h"

namespace vyx::demo {

namespace fs = std::filesystem;

std::string quick_ref_command(const std::vector<std::string>& folders) {
    const std::string plain = std::string("type ") + QUICK_REF_FILE;
    for (size_t i = 0; i < folders.size(); ++i) {
        std::error_code error;
        const fs::path file = fs::path(folders[i]) / QUICK_REF_FILE;
        if (!fs::is_regular_file(file, error)) continue;
        // The current folder: the name alone, as the command has always read.
        if (i == 0) return plain;
        std::string path = fs::absolute(file, error).lexically_normal().string();
        if (error) continue;
        // The command interpreter splits its line at blanks: a path with
        // blanks is given in double quotes; one with a double quote of its
        // own cannot be given.
        if (path.find('"') != std::string::npos) continue;
        if (path.find_first_of(" \t") != std::string::npos) return "type \"" + path + "\"";
        return "type " + path;
    }
    return plain;
}

std::vector<std::string> quick_ref_folders() {
    std::vector<std::string> folders = {"."};
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(exe.parent_path().string());
#ifdef VYX_DATA_FROM_BIN
        folders.push_back((exe.parent_path() / VYX_DATA_FROM_BIN).string());
#endif
    }
#ifdef VYX_DATA_DIR
    folders.push_back(VYX_DATA_DIR);
#endif
    return folders;
}

}  // namespace vyx::demo
