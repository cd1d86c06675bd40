// What every fuzz target links besides its own LLVMFuzzerTestOneInput: the sanitizer settings, and,
// in builds without libFuzzer, a main program that feeds the target its seed inputs.
//
// Without libFuzzer (SORVEL_FUZZ_DRIVER set) the arguments name files and folders of inputs. Each
// file is given to the target whole and cut short at every length (at most 64 lengths spread
// over the file), each time from a block of exactly that size so that the sanitizers see any read
// past its end; the empty input comes first. Damaged files end early far more often than they
// carry other damage, so the cuts are where the seeds find most.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" {
// As in the tests: absurd allocations come back as null pointers, as in the normal build, and any
// fault ends the run.
const char* __asan_default_options() { return "allocator_may_return_null=1:abort_on_error=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Caches that system libraries keep for the life of the process are not leaks of ours.
const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libfreetype\n"; }
}

#ifdef SORVEL_FUZZ_DRIVER

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr size_t kMostCuts = 64;

void RunOne(const std::vector<uint8_t>& bytes, size_t size) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), bytes.data(), size);
    LLVMFuzzerTestOneInput(block.get(), size);
}

bool RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t cuts = std::min(bytes.size(), kMostCuts);
    for (size_t i = 1; i <= cuts; ++i) RunOne(bytes, bytes.size() * i / cuts);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunOne({}, 0);
    size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::filesystem::path> inputs;
            for (const auto& entry : std::filesystem::directory_iterator(arg, error))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            std::sort(inputs.begin(), inputs.end());
            for (const auto& input : inputs) {
                if (!RunFile(input)) return 1;
                ++files;
            }
        } else {
            if (!RunFile(arg)) return 1;
            ++files;
        }
    }
    std::printf("%zu inputs and their cuts ran\n", files);
    return 0;
}

#endif  // SORVEL_FUZZ_DRIVER
