// Test helpers: run an independent program of this machine (Python, coreutils) over bytes, so that
// tests can check the program's encoders against someone else's decoder. Header-only, for tests.
#pragma once

#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavu::testtools {

// A memory file system (tmpfs) keeps its files in memory whatever is written out.
inline bool InMemoryFileSystem(const std::string& folder) {
    struct statfs fs {};
    return statfs(folder.c_str(), &fs) == 0 && fs.f_type == 0x01021994;
}

// A private scratch folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/sorvel-test-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~ScratchFolder() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Without a closing separator; empty when the folder could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

inline bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
    return std::fclose(f) == 0 && ok;
}

inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// True when the shell command runs and exits with 0 (output discarded).
inline bool CommandWorks(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// What the shell command writes to its standard output (empty when it cannot run).
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Runs `command < input > output` in a scratch folder; true when it exited with 0.
inline bool RunFilter(const std::string& command, const std::vector<uint8_t>& input,
                      std::vector<uint8_t>* output) {
    ScratchFolder dir;
    if (dir.Path().empty()) return false;
    const std::string in = dir.Path() + "/in", out = dir.Path() + "/out";
    if (!WriteWholeFile(in, input)) return false;
    if (std::system((command + " <'" + in + "' >'" + out + "'").c_str()) != 0) return false;
    return ReadWholeFile(out, output);
}

}  // namespace tavu::testtools
