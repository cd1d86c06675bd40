// The File menu's document commands as a user reaches them: a saved document heads the recent list
// and opens again from it, an extension outside the open class is refused, and Save is disabled for a
// document whose format can be read but not written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell_fixture.h"
#include "formats/native/form_open_preview_gfx.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/fs_file.h"
#include "platform/fs_path.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_message_box.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using namespace platform;

namespace {

using FileMenu = ShellFixture;

// Blanks every slot but keeps their number, so entries can be added afterwards as before; only
// `count` says how many slots are in use, which is why it goes back to 0 as well.
void ClearList(CMRU& list) {
    list.items.assign(list.items.size(), std::string());
    list.count = 0;
}

// The window is closed before the list is used, so the one window counted at the end can only come
// from the recent entry.
TEST_F(FileMenu, SavedDocumentOpensAgainFromTheRecentList) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    const std::string path = ShellFolder() + "page.svk";
    ASSERT_TRUE(child->SaveToFile(path));
    EXPECT_EQ(child->document->GetName(), path);
    ASSERT_GT(main_->mruFiles.count, 0);
    EXPECT_EQ(main_->mruFiles.GetItem(0), path);
    child->Close();
    test::Pump();
    ASSERT_EQ(main_->MDIChildCount(), 0);

    // Opening the File menu comes first, because the test reads the recent item's visibility as
    // the menu shows it.
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_TRUE(main_->Item("ReOpenItem0")->Visible());
    ASSERT_TRUE(main_->ChooseMenuItem("ReOpenItem0"));
    test::Pump();
    ASSERT_EQ(main_->MDIChildCount(), 1);
    EXPECT_EQ(main_->GetActiveChild()->document->GetName(), path);
}

// An entry added last takes index 0, so the picture is the one reopened. The answer is queued
// beforehand for the single message box the refusal shows.
TEST_F(FileMenu, RecentFileOutsideTheOpenClassIsRefusedWithAMessage) {
    main_->mruFiles.AddItem(ShellFolder() + "picture.gif");
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);  // OK
    EXPECT_FALSE(main_->ReopenRecentFile(0));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, GetMessageText(6));
    EXPECT_EQ(main_->MDIChildCount(), 0);
    // Valid indices end at `count` - 1, so this one lies just past the last entry and must be
    // refused too.
    EXPECT_FALSE(main_->ReopenRecentFile(main_->mruFiles.count));
}

TEST_F(FileMenu, SaveIsDisabledForAFormatThatOnlyOpens) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_TRUE(main_->Item("FileSaveItem")->Enabled()) << "an untitled document saves as";
    // The name is set directly and no such file is written: the extension alone must turn Save
    // off. The menu is opened again so that the items are judged by the new name.
    child->document->name = ShellFolder() + "light.hdr";
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_FALSE(main_->Item("FileSaveItem")->Enabled());
    EXPECT_TRUE(main_->Item("FileSaveAsItem")->Enabled());
    EXPECT_TRUE(main_->Item("FileOpenItem")->Enabled());
}

TEST_F(FileMenu, RecentEntriesCarryTheirAcceleratorsAndFoldersNeedEntries) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ClearList(main_->mruFolders);
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_FALSE(main_->Item("FileSaveAsFolderItem")->Enabled()) << "no recent folder";
    EXPECT_FALSE(main_->Item("FileRecentFolderItem")->Enabled());

    ClearList(main_->mruFiles);
    // Each added entry goes to the head of the list, so adding p15 first and p0 last leaves page i
    // at index i, matching the item numbers checked below.
    for (int i = 15; i >= 0; --i) main_->mruFiles.AddItem("/pages/p" + std::to_string(i) + ".svk");
    main_->mruFolders.AddItem("/pages");
    test::OpenMenu(main_->Item("FileItem"));
    // One accelerator for each of the sixteen items: the digits 1 to 9, then 0, then the letters q
    // to y. Item 9 therefore reads "&0  /pages/p9.svk".
    const char* const prefixes[] = {"&1  ", "&2  ", "&3  ", "&4  ", "&5  ", "&6  ", "&7  ", "&8  ",
                                    "&9  ", "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ", "&y  "};
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = main_->Item("ReOpenItem" + std::to_string(i));
        EXPECT_TRUE(item->Visible());
        EXPECT_EQ(item->Caption(), prefixes[i] + std::string("/pages/p") + std::to_string(i) + ".svk");
    }
    EXPECT_TRUE(main_->Item("FileSaveAsFolderItem")->Enabled());
    EXPECT_EQ(main_->Item("ReSaveFolder0")->Caption(), "&1  /pages");
    EXPECT_TRUE(main_->Item("ReSaveFolder0")->Visible());
    EXPECT_FALSE(main_->Item("ReSaveFolder1")->Visible());
    // The made-up paths are taken out again so that nothing later meets entries whose files do not
    // exist.
    ClearList(main_->mruFiles);
    ClearList(main_->mruFolders);
}

TEST_F(FileMenu, SaveAsGivesANameTypedWithoutExtensionThatOfTheChosenType) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    const std::string typed = ShellFolder() + "typed";
    // Files left by an earlier run would satisfy the checks for existence below without anything
    // having been saved.
    for (const char* ext : {".svk", ".svl", ".svlbin"}) platform::RemoveFile(typed + ext);
    bool dialogShown = false;
    // The steps are queued before the menu command, since the dialog is modal and the command does
    // not return until it is closed.
    test::RunSoon([&] {
        dialogShown = test::ModalWindowShown();
        test::ChooseFileDialogType(1);  // "Sorvel (*.svl+.svlbin)"
        // Ctrl+A selects the name already in the field, so the typed one replaces it instead of
        // being added to it.
        test::KeyPressInFocus('A', ssCtrl);
        test::TypeInFocus(typed);
        test::KeyPressInFocus(VK_RETURN);
    });
    ASSERT_TRUE(main_->ChooseMenuItem("FileSaveAsItem"));
    test::Pump();
    ASSERT_TRUE(dialogShown);
    EXPECT_EQ(child->document->GetName(), typed + ".svl");
    EXPECT_TRUE(PathExists(typed + ".svl"));
    EXPECT_TRUE(PathExists(typed + ".svlbin"));
    EXPECT_FALSE(PathExists(typed + ".svk"));
}

// The document is saved and closed first, so that the window and the name checked at the end come
// from the dialog's choice.
TEST_F(FileMenu, OpenPreviewsTheChosenDocumentAndOpensIt) {
    TMDIChild* child = NewWindow(400, 300);
    ASSERT_NE(child, nullptr);
    const std::string path = ShellFolder() + "preview.svk";
    ASSERT_TRUE(child->SaveToFile(path));
    child->Close();
    test::Pump();
    ASSERT_EQ(main_->MDIChildCount(), 0);
    // The dialog starts in the folder of the file opened last.
    main_->SetLastOpenFile(path);

    bool documents = false, previewed = false;
    std::string sizeText;
    test::RunSoon([&] {
        // Leaving early keeps the flags false, so a dialog that never appeared fails the checks
        // below instead of being dereferenced.
        if (!test::ModalWindowShown()) return;
        TFormOpenPreview* dialog = OpenPreviewDialog();
        if (!dialog) return;
        documents = dynamic_cast<TFormOpenPreviewGFX*>(dialog) != nullptr;
        test::TypeInFocus("preview.svk");
        previewed = dialog->PreviewValid();
        sizeText = SjisToUtf8(dialog->SizeText->Caption());
        // Return is pressed until the dialog has gone, at most three times, so a dialog that
        // refuses to close cannot hold the test in this loop.
        for (int i = 0; i < 3 && test::ModalWindowShown(); ++i) test::KeyPressInFocus(VK_RETURN);
    });
    ASSERT_TRUE(main_->ChooseMenuItem("FileOpenItem"));
    test::Pump();
    EXPECT_TRUE(documents);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(sizeText, reinterpret_cast<const char*>(u8"画像サイズ : 400 * 300 pixel"));
    ASSERT_EQ(main_->MDIChildCount(), 1);
    // The dialog gives the name without the doubled separator the settings folder's name holds.
    EXPECT_EQ(main_->GetActiveChild()->document->GetName(), std::filesystem::path(path).lexically_normal().string());
}

}  // namespace
