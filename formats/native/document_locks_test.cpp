// Document locks: lock files and the own list, between two copies of the program.
#include "formats/native/document_locks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/native/front_end_test_util.h"
#include "formats/native/native_test_util.h"
#include "formats/native/svk_container.h"
#include "platform/services_message_box.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;
using native_test::TempPath;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Copy {
    TLockSettings settings;
    explicit Copy(const std::string& folder, const std::string& user) {
        fs::create_directories(folder);
        settings.fileLock = true;
        settings.user = user;
        settings.settingsFolder = folder + "/";
    }
};

TEST(DocumentLocks, LockUnlockAndTheOwnList) {
    const std::string doc = TempPath("locked.svk");
    Copy a(TempPath("copyA"), "UserName");
    LockDocument(a.settings, doc);
    EXPECT_EQ(ReadFile(doc + ".lock"), "UserName");
    std::vector<std::string> list;
    LoadLockList(a.settings.settingsFolder, &list);
    EXPECT_EQ(list, std::vector<std::string>{doc + ".lock"});
    // Listed already: the lock file is not written again.
    fs::remove(doc + ".lock");
    LockDocument(a.settings, doc);
    EXPECT_FALSE(fs::exists(doc + ".lock"));
    UnlockDocument(a.settings, doc);
    list.clear();
    LoadLockList(a.settings.settingsFolder, &list);
    EXPECT_TRUE(list.empty());

    // Untitled and locking off: nothing.
    LockDocument(a.settings, "Untitled");
    TLockSettings off = a.settings;
    off.fileLock = false;
    LockDocument(off, doc);
    EXPECT_FALSE(fs::exists(doc + ".lock"));
}

TEST(DocumentLocks, AnotherUsersLockIsAskedAboutAndNeverRemoved) {
    auto rich = native_test::MakeRichDocument();
    const std::string doc = TempPath("shared.svk");
    ASSERT_TRUE(SaveSvk(rich.get(), doc, nullptr));
    Copy a(TempPath("copyA2"), "alice"), b(TempPath("copyB2"), "bob");
    native_test::FakeMainWindow first, second;
    first.locks = a.settings;
    second.locks = b.settings;
    ASSERT_TRUE(OpenDocument(&first, doc, true));
    EXPECT_EQ(ReadFile(doc + ".lock"), "alice");
    // The same copy opening it again with locking on: nothing, no message.
    platform::ClearShownMessageBoxes();
    EXPECT_FALSE(OpenDocument(&first, doc, true));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    // The second copy is asked; Cancel opens nothing.
    platform::PushScriptedMessageBoxAnswer(2);
    EXPECT_FALSE(OpenDocument(&second, doc, true));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(platform::ShownMessageBoxes()[0].text.find("alice"), std::string::npos);
    // The second copy's exit leaves alice's lock alone.
    RemoveOwnLocks(b.settings.settingsFolder);
    EXPECT_EQ(ReadFile(doc + ".lock"), "alice");
    // OK opens and takes the lock.
    platform::PushScriptedMessageBoxAnswer(1);
    ASSERT_TRUE(OpenDocument(&second, doc, true));
    EXPECT_EQ(ReadFile(doc + ".lock"), "bob");

    // A start after a crash: the list's lock files go, and an entry that does not end in ".lock" is
    // never deleted as a file.
    std::vector<std::string> list;
    LoadLockList(b.settings.settingsFolder, &list);
    list.push_back(doc);
    SaveLockList(b.settings.settingsFolder, list);
    RemoveOwnLocks(b.settings.settingsFolder);
    EXPECT_FALSE(fs::exists(doc + ".lock"));
    EXPECT_TRUE(fs::exists(doc));
    EXPECT_FALSE(fs::exists(b.settings.settingsFolder + "lock.xml"));
    fs::remove(doc);
}

}  // namespace
}  // namespace tavu
