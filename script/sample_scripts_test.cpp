// The sample document scripts: what is compiled in is what resources/scripts/ holds, and installing
// them fills a folder without touching a script the user already has there.
#include "script/sample_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "image/test_fixture_path.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SampleScripts, TheCompiledSamplesAreTheResourceFiles) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(TestFixturePath("../resources/scripts")))
        if (entry.path().extension() == ".lua") files.insert(entry.path().filename().string());
    std::set<std::string> compiled;
    for (int32_t i = 0; i < kSampleScriptCount; ++i) {
        compiled.insert(kSampleScripts[i].name);
        EXPECT_EQ(kSampleScripts[i].text, ReadText(TestFixturePath("../resources/scripts/") + kSampleScripts[i].name))
            << kSampleScripts[i].name;
    }
    EXPECT_EQ(compiled, files);
}

TEST(SampleScripts, InstallingFillsTheFolderAndKeepsTheUsersOwnScripts) {
    testtools::ScratchFolder dir;
    const std::string folder = dir.Path() + "/scripts/";
    ASSERT_GE(kSampleScriptCount, 1);
    // A sample the user changed stays as it is.
    const std::string first = kSampleScripts[0].name;
    ASSERT_TRUE(fs::create_directories(folder));
    std::ofstream(folder + first) << "-- mine\n";
    ASSERT_TRUE(InstallSampleScripts(folder));
    EXPECT_EQ(ReadText(folder + first), "-- mine\n");
    for (int32_t i = 1; i < kSampleScriptCount; ++i)
        EXPECT_EQ(ReadText(folder + kSampleScripts[i].name), kSampleScripts[i].text) << kSampleScripts[i].name;
    // A folder that cannot be made (its parent is a file) installs nothing.
    std::ofstream(dir.Path() + "/file") << "x";
    EXPECT_FALSE(InstallSampleScripts(dir.Path() + "/file/scripts/"));
}

}  // namespace
}  // namespace tavu
