// The native save sequence: backups, text and picture companions, and the save and open front ends.
#include "formats/native/native_save.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "formats/native/document_open.h"
#include "formats/native/document_save.h"
#include "formats/native/front_end_test_util.h"
#include "formats/native/native_test_util.h"
#include "formats/native/new_document.h"
#include "formats/native/save_failure_reason.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_layer_file.h"
#include "platform/fs_fault.h"
#include "platform/mount_namespace_test_tools.h"
#include "platform/services_file_dialog.h"
#include "platform/services_message_box.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;
using native_test::ReadFile;
using native_test::TempPath;

std::string Folder(const char* name) {
    const std::string folder = TempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder + "/";
}

TEST(NativeSave, BackupsAndCompanionsFollowTheSettings) {
    EXPECT_EQ(FormatBackupTimestampAt(0).size(), 16u);
    const std::string folder = Folder("companions");
    auto doc = native_test::MakeRichDocument();
    CMangaLayer* vector = doc->GetLayerAt(3);
    CMangaVector* second = native_test::AddObject(vector);
    second->InitText("");
    second->text.AddLine("C");
    TNativeSaveSettings s;
    s.autoBackup = s.textSave = s.thumbSave = true;
    for (const char* ext : {".svk", ".svl"}) {
        const std::string path = folder + "page" + ext;
        // First save of a new path: no backup.
        ASSERT_TRUE(RunNativeSave(s, nullptr, doc.get(), path, ext, nullptr));
        EXPECT_FALSE(fs::exists(folder + "_backup_"));
        ASSERT_TRUE(RunNativeSave(s, nullptr, doc.get(), path, ext, nullptr));
        int backups = 0;
        for (const auto& e : fs::directory_iterator(folder + "_backup_")) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.rfind("page_", 0), 0u) << name;
            ++backups;
        }
        EXPECT_EQ(backups, std::string(ext) == ".svk" ? 1 : 2);
        fs::remove_all(folder + "_backup_");
    }
    // The text object of the rich document holds "Ab", "" and a Japanese line.
    EXPECT_EQ(ReadFile(folder + "page_t.txt"), "Ab\n\x82\xa0\n\nC\n\n");
    EXPECT_TRUE(fs::exists(folder + "_thumb_/page.png"));
    s.thumbFolder = false;
    ASSERT_TRUE(RunNativeSave(s, nullptr, doc.get(), folder + "other.svk", ".svk", nullptr));
    EXPECT_TRUE(fs::exists(folder + "other_t.png"));

    // No text objects: no text copy; a failed writer: no companions.
    CMangaEngine plain(nullptr, nullptr);
    plain.NewDocument(50, 50, CMangaLayer::kKind32);
    EXPECT_FALSE(SaveTextCopy(s, plain, folder + "plain.svk"));
    EXPECT_FALSE(RunNativeSave(s, nullptr, &plain, folder + "missing/plain.svk", ".svk", nullptr));
    EXPECT_FALSE(fs::exists(folder + "missing"));
}

// The program's temporary folder without its closing separator.
std::string TempFolder() {
    std::string temp = GetTempFolder();
    if (!temp.empty()) temp.pop_back();
    return temp;
}

// The message of one failed SaveToFile: "failed|text", or "saved".
std::string SaveMessage(native_test::FakeDocumentWindow* window, const std::string& path) {
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    if (SaveToFile(window, path)) return "saved";
    const auto& shown = platform::ShownMessageBoxes();
    return "failed|" + (shown.size() == 1 ? shown[0].text : std::string("no single message"));
}

// A full disk and a read-only mount, made for real in a mount namespace of the test's own (root
// included): the message names the reason the failing step met and the folder of its disk, not a
// reason of some later step. A full temporary folder stops no save: the single-file document is
// written straight into its own folder. Without a namespace the same errors are given at the file
// boundary.
TEST(NativeSave, AFullDiskAndAReadOnlyDiskAreNamed) {
    // Beside the temporary folder, not in it: the small disk mounted over that folder would hide it.
    const std::string folder = TempFolder() + "-namedreasons/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string disk = folder + "disk";
    fs::create_directories(disk);
    auto doc = native_test::MakeRichDocument();
    native_test::FakeDocumentWindow window;
    window.document = doc.get();
    const std::string temp = TempFolder();
    const std::string full = "failed|" + GetMessageText(12) + "\n\n" + SaveFailureReason(ENOSPC, disk);
    const std::string readOnly = "failed|" + GetMessageText(12) + "\n\n" + SaveFailureReason(EROFS, disk);
    EXPECT_NE(SaveFailureReason(ENOSPC, temp), SaveFailureReason(ENOSPC, disk));
    EXPECT_NE(SaveFailureReason(EROFS, disk).find(disk), std::string::npos);
    const std::optional<std::string> got = testtools::RunInMountNamespace([&] {
        if (!testtools::MountSmallDisk(temp, 32)) return std::string("no tmpfs");
        testtools::FillDisk(temp);
        std::string out = SaveMessage(&window, folder + "fulltemp.svk") + "#";
        if (!testtools::Unmount(temp) || !testtools::MountSmallDisk(disk, 4096)) return out + "no tmpfs";
        std::ofstream(disk + "/old.svk") << "old";
        testtools::FillDisk(disk);
        out += SaveMessage(&window, disk + "/full.svk") + "#";
        out += fs::exists(disk + "/full.svk") ? "written#" : "none#";
        if (!testtools::RemountReadOnly(disk)) return out + "no remount";
        return out + SaveMessage(&window, disk + "/old.svk") + "#" + SaveMessage(&window, disk + "/new.svl");
    });
    if (got) {
        EXPECT_EQ(*got, "saved#" + full + "#none#" + readOnly + "#" + readOnly);
        fs::remove_all(folder);
        return;
    }
    platform::FailFileStepForTesting(platform::EFileStep::kWrite, 0, ENOSPC);
    EXPECT_EQ(SaveMessage(&window, disk + "/full.svk"), full);
    platform::FailFileStepForTesting(platform::EFileStep::kCreate, 0, EROFS);
    EXPECT_EQ(SaveMessage(&window, disk + "/new.svl"), readOnly);
    platform::ClearFileFaultsForTesting();
    fs::remove_all(folder);
}

TEST(NativeSave, SaveRenamesLocksAndReportsFailures) {
    const std::string folder = Folder("frontsave");
    auto doc = native_test::MakeRichDocument();
    native_test::FakeDocumentWindow window;
    window.document = doc.get();
    window.locks.fileLock = true;
    window.locks.settingsFolder = folder;
    doc->modified = true;
    bool cancelled = true;
    ASSERT_TRUE(SaveDocumentAs(&window, folder + "a.svk", ".svk", &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(doc->GetName(), folder + "a.svk");
    EXPECT_FALSE(doc->modified);
    EXPECT_TRUE(fs::exists(folder + "a.svk.lock"));
    // Save under another name: the old lock goes only after success.
    ASSERT_TRUE(SaveToFile(&window, folder + "b.SVL"));
    EXPECT_FALSE(fs::exists(folder + "a.svk.lock"));
    EXPECT_TRUE(fs::exists(folder + "b.SVL.lock"));
    EXPECT_TRUE(fs::exists(folder + "b.svlbin"));
    // A failed save keeps name and lock and says message 12 once, with the reason.
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(SaveToFile(&window, folder + "nofolder/c.svk"));
    EXPECT_EQ(doc->GetName(), folder + "b.SVL");
    EXPECT_TRUE(fs::exists(folder + "b.SVL.lock"));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, GetMessageText(12) + "\n\n" + SaveFailureReason(ENOENT));
    // A full disk is said with the folder whose disk it is.
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    platform::FailFileStepForTesting(platform::EFileStep::kWrite, 0, ENOSPC);
    EXPECT_FALSE(SaveToFile(&window, folder + "full.svk"));
    platform::ClearFileFaultsForTesting();
    EXPECT_FALSE(fs::exists(folder + "full.svk"));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              GetMessageText(12) + "\n\n" + SaveFailureReason(ENOSPC, folder.substr(0, folder.size() - 1)));
    EXPECT_NE(SaveFailureReason(ENOSPC), SaveFailureReason(ENOENT));
    // An extension that cannot be written: message 4; a picture format without its writer: message 6,
    // no message 12, nothing saved.
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(SaveToFile(&window, folder + "c.gif"));
    EXPECT_FALSE(SaveToFile(&window, folder + "c.png"));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, GetMessageText(4));
    EXPECT_EQ(platform::ShownMessageBoxes()[1].text.rfind(GetMessageText(6), 0), 0u);
    EXPECT_FALSE(fs::exists(folder + "c.png"));
    EXPECT_EQ(window.saved.size(), 2u);
    // Save As: the dialog's name decides the format, whatever filter was chosen.
    platform::PushScriptedFileAnswer({true, {folder + "d.svk"}, 4});
    std::string last;
    ASSERT_TRUE(SaveAsInFolder(&window, "", &last));
    EXPECT_EQ(last, folder + "d.svk");
    EXPECT_EQ(SaveFilterIndexForExt(".jpeg"), 7);
}

TEST(NativeSave, OpenFrontEndChoosesReadersAndNeverRenamesOtherDocuments) {
    const std::string folder = Folder("frontopen");
    auto doc = native_test::MakeRichDocument();
    ASSERT_TRUE(SaveSvl(doc.get(), folder + "two.svl", nullptr));
    native_test::FakeMainWindow main;
    // The binary part opens the XML part and is named after it.
    ASSERT_TRUE(OpenDocument(&main, folder + "two.svlbin", true));
    ASSERT_EQ(main.windows.size(), 1u);
    EXPECT_EQ(main.windows[0]->GetName(), folder + "two.svl");
    native_test::ExpectSameDocument(*doc, *main.windows[0]);
    // Already open with locking off: asked; Cancel opens nothing.
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(2);
    EXPECT_FALSE(OpenDocument(&main, folder + "two.svl", true));
    EXPECT_EQ(main.windows.size(), 1u);
    // A picture without its reader, a damaged native file, a missing file: messages, no window, and
    // the open document keeps its name.
    std::ofstream(folder + "pic.PNG") << "x";
    std::ofstream(folder + "bad.svk") << "svlpack";
    platform::ClearShownMessageBoxes();
    for (int i = 0; i < 3; ++i) platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&main, folder + "pic.PNG", true));
    EXPECT_FALSE(OpenDocument(&main, folder + "bad.svk", true));
    EXPECT_FALSE(OpenDocument(&main, folder + "none.svk", true));
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 3u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, GetMessageText(6) + "\n\n" + folder + "pic.PNG");
    EXPECT_EQ(platform::ShownMessageBoxes()[1].text,
              GetMessageText(88) + "\n\n" + folder + "bad.svk\n\nSVK: the file is not a Sorvel document");
    EXPECT_EQ(platform::ShownMessageBoxes()[2].text, folder + "none.svk\n\n" + GetMessageText(90));
    EXPECT_EQ(main.windows.size(), 1u);
    EXPECT_EQ(main.windows[0]->GetName(), folder + "two.svl");

    // A vector-layer file opens on the canvas it was exported from.
    ASSERT_TRUE(ExportVectorLayerFile(640, 480, *doc->GetLayerAt(3), folder + "layer.rvl"));
    ASSERT_TRUE(OpenDocument(&main, folder + "layer.rvl", true));
    const CMangaEngine& rvl = *main.windows.back();
    EXPECT_EQ(rvl.width, 640);
    EXPECT_EQ(rvl.GetDpi(), 300);
    EXPECT_EQ(rvl.GetLayerAt(0)->objects.Count(), doc->GetLayerAt(3)->objects.Count());
    EXPECT_EQ(main.lastOpen, folder + "layer.rvl");

    // A template: "Untitled", no recent entry, a fresh creation time on its first save.
    const size_t recent = main.recent.size();
    platform::PushScriptedMessageBoxAnswer(1);  // the template is open already
    ASSERT_TRUE(OpenTemplateDocument(&main, folder + "two.svl"));
    EXPECT_EQ(main.windows.back()->GetName(), "Untitled");
    EXPECT_EQ(main.windows.back()->createTime, 0);
    EXPECT_EQ(main.windows.back()->rev, 0);
    EXPECT_EQ(main.recent.size(), recent);
}

TEST(NativeSave, NewDocumentsWithBackgroundAndComicPage) {
    CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(NewDocumentWithSettings(&doc, 300, 200, 350, 3, true, 0xffeeddcc, 0));
    ASSERT_EQ(doc.GetLayerCount(), 2);
    EXPECT_EQ(doc.GetActiveLayerIndex(), 1);
    const CMangaLayer* back = doc.GetLayerAt(0);
    ASSERT_EQ(back->objects.Count(), 2);
    EXPECT_EQ(back->objects.Get(0)->prop.kind, TMangaVectorProp::kRect);
    EXPECT_EQ(back->objects.Get(0)->prop.color, 0xffeeddccu);
    EXPECT_EQ(back->objects.Get(1)->prop.kind, TMangaVectorProp::kComicPage);
    EXPECT_EQ(doc.GetDpi(), 350);

    CMangaEngine spread(nullptr, nullptr);
    ASSERT_TRUE(NewDocumentWithSettings(&spread, 100, 100, 600, 2, false, 0, 2));
    ASSERT_EQ(spread.GetLayerCount(), 2);
    EXPECT_EQ(spread.GetLayerAt(1)->kind, CMangaLayer::kKind32);
    EXPECT_TRUE(spread.GetLayerAt(0)->objects.Get(0)->prop.comicPage.open);

    CMangaEngine plain(nullptr, nullptr);
    ASSERT_TRUE(NewDocumentWithSettings(&plain, 100, 100, 600, 2, false, 0, -1));
    EXPECT_EQ(plain.GetLayerCount(), 1);
}

}  // namespace
}  // namespace tavu
