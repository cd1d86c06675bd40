// A scratch folder for tests of the set and palette files, removed with its content at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavu {

class TScratchFolder {
public:
    TScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvel_panels_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace tavu
