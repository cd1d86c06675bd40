// The File menu: its opening rule, the recent files and folders, saving, the documents made from the
// clipboard, the scanner and capture devices, printing, the batch PSD export and the pen-tablet
// settings. Screen recording and desktop capture live in main_form_recording.cpp.
#include "app/main_form.h"
#include "app/main_menu_table.h"
#include "app/progress_window.h"
#include "commands/canvas_commands.h"
#include "commands/clipboard_document.h"
#include "commands/clipboard_transfer.h"
#include "commands/output_commands.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/images/twain_acquire.h"
#include "formats/native/document_save.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/printer.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "widgets/message_box.h"

namespace tavu {

using namespace platform;

namespace {

// This text is not shown in a box: it becomes the layer name of a document made from a scan.
constexpr uint8_t kMessageTwainLayer = 0;
constexpr uint8_t kMessageUnsupportedExt = 6;
constexpr uint8_t kMessageTabletInitialized = 27;

// Accelerator prefixes of the recent files from the tenth on.
const char* const kLateRecentPrefixes[] = {"&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ", "&y  "};

}  // namespace

void TMainForm::AttachFileMenu() {
    auto bind = [this](const char* name, void (TMainForm::*handler)(TObject*)) {
        // Handler is copied into the lambda, which outlives this call of bind.
        Bind(name, [this, handler] { (this->*handler)(this); });
    };
    bind("FileNewItem", &TMainForm::FileNewItemClick);
    bind("FileNewClipItem", &TMainForm::FileNewClipItemClick);
    bind("FileOpenItem", &TMainForm::FileOpenItemClick);
    bind("FileCloseItem", &TMainForm::FileCloseItemClick);
    bind("FileSaveItem", &TMainForm::FileSaveItemClick);
    bind("FileSaveAsItem", &TMainForm::FileSaveAsItemClick);
    bind("FileRasterNewItem", &TMainForm::FileRasterNewItemClick);
    bind("FileRasterCopyItem", &TMainForm::FileRasterCopyItemClick);
    bind("FilePrintSetItem", &TMainForm::FilePrintSetItemClick);
    bind("FilePrintItem", &TMainForm::FilePrintItemClick);
    bind("FileTwainItem", &TMainForm::FileTwainItemClick);
    bind("FileCaptureDeviceItem", &TMainForm::FileCaptureDeviceItemClick);
    bind("FileCaptureDesktopItem", &TMainForm::FileCaptureDesktopItemClick);
    bind("FileMovieBeginItem", &TMainForm::FileMovieBeginItemClick);
    bind("FileMovieEndItem", &TMainForm::FileMovieEndItemClick);
    bind("FilePSDItem", &TMainForm::FilePSDItemClick);
    bind("FileTabletInitItem", &TMainForm::FileTabletInitItemClick);
    bind("FileTabletMode0Item", &TMainForm::FileTabletMode0ItemClick);
    bind("FileTabletMode1Item", &TMainForm::FileTabletMode1ItemClick);
    bind("FileTabletMouseItem", &TMainForm::FileTabletMouseItemClick);
    bind("FileEnvItem", &TMainForm::FileEnvItemClick);
    bind("FileQuitItem", &TMainForm::FileQuitItemClick);
    // Each item captures its own copy of i; a reference would dangle after the loop. The count of
    // 16 must match the loop in FileItemClick that fills these items.
    for (int i = 0; i < 16; ++i) Bind("ReOpenItem" + std::to_string(i), [this, i] { ReopenRecentFile(i); });
    // Both sets of eight items use the same index into mruFolders, one to open from the folder and
    // one to save into it.
    for (int i = 0; i < 8; ++i) {
        Bind("ReOpenFolder" + std::to_string(i), [this, i] { OpenRecentFolder(i); });
        Bind("ReSaveFolder" + std::to_string(i), [this, i] { SaveIntoRecentFolder(i); });
    }
}

void TMainForm::FileItemClick(TObject*) {
    // What depends on a document goes off first and comes back on only in the branch below that
    // has found one.
    for (const char* name : {"FileSaveItem", "FileSaveAsItem", "FileSaveAsFolderItem", "FileCloseItem",
                             "FileRasterItem", "FileRasterNewItem", "FileRasterCopyItem", "FilePrintItem"}) {
        Item(name)->SetEnabled(false);
    }
    Item("FileNewClipItem")->SetEnabled(IsDibOnClipboard());
    const TForm* batch = FindFormByClass("TFormSleepPSD");
    // The batch form is found by its class name. The item is offered while that form exists and is
    // hidden, so it cannot be asked for twice.
    Item("FilePSDItem")->SetEnabled(batch && !batch->Visible());
    // The check marks are derived from tabletMode whenever the menu opens, so the mode handlers
    // need not set them.
    Item("FileTabletMode0Item")->SetChecked(tabletMode == 0);
    Item("FileTabletMode1Item")->SetChecked(tabletMode == 1);
    TMDIChild* child = GetActiveChild();
    if (!IsCommandRefused() && child && child->document) {
        // Two separate answers: savable rules FileSaveItem alone, usable rules the other document
        // items. A file whose format cannot be written keeps Save off but Save As on.
        bool savable = true;
        bool usable = true;
        const std::string name = child->document->GetName();
        // An untitled document skips the extension test, because FileSaveItemClick sends it on to
        // Save As.
        if (name != "Untitled") savable = CMangaSystem::IsSavableExtension(LowerExtension(name));
        // While a transform is in progress neither saving nor closing is offered, whatever the
        // extension says.
        if (IsTransforming()) savable = usable = false;
        Item("FileSaveItem")->SetEnabled(savable);
        for (const char* item : {"FileSaveAsItem", "FileSaveAsFolderItem", "FileRasterItem", "FileRasterNewItem",
                                 "FileRasterCopyItem", "FilePrintItem", "FileCloseItem"}) {
            Item(item)->SetEnabled(usable);
        }
    }
    Item("FileRecentFileItem")->SetEnabled(mruFiles.count > 0);
    for (int i = 0; i < 16; ++i) {
        TMenuItem* item = Item("ReOpenItem" + std::to_string(i));
        // Hidden first, so an entry left from a longer list disappears once the list has shrunk.
        item->SetVisible(false);
        if (i < mruFiles.count) {
            // The ampersand marks the access key. Index 0 gives "&1  " and index 8 gives "&9  ";
            // index 9 takes the first late prefix, "&0  ", and index 15 the seventh and last, "&y
            // ". More than 16 items would need more prefixes.
            const std::string prefix = i < 9 ? "&" + std::to_string(i + 1) + "  " : kLateRecentPrefixes[i - 9];
            item->SetCaption(prefix + mruFiles.GetItem(i));
            item->SetVisible(true);
        }
    }
    Item("FileRecentFolderItem")->SetEnabled(mruFolders.count > 0);
    // This can only switch the item off: if no document made it available above, it stays disabled
    // even with recent folders.
    if (Item("FileSaveAsFolderItem")->Enabled()) Item("FileSaveAsFolderItem")->SetEnabled(mruFolders.count > 0);
    for (int i = 0; i < 8; ++i) {
        TMenuItem* open = Item("ReOpenFolder" + std::to_string(i));
        TMenuItem* save = Item("ReSaveFolder" + std::to_string(i));
        open->SetVisible(false);
        save->SetVisible(false);
        if (i < mruFolders.count) {
            // Open and save items of one folder share the caption, numbered from 1, so index 0
            // shows as "&1  " and index 7 as "&8  ".
            const std::string caption = "&" + std::to_string(i + 1) + "  " + mruFolders.GetItem(i);
            open->SetCaption(caption);
            save->SetCaption(caption);
            open->SetVisible(true);
            save->SetVisible(true);
        }
    }
    // Begin and end exclude each other, and both follow the recording flag alone, with or without
    // a document.
    Item("FileMovieBeginItem")->SetEnabled(!recording);
    Item("FileMovieEndItem")->SetEnabled(recording);
    // Comes after the enabling above, which does not ask whether a command is built.
    DisableUnbuilt(Item("FileItem"));
    // Applies to a tablet object that exists but is not open. With no tablet object the item keeps
    // the state it had.
    if (tablet && !tablet->open) Item("FileTabletItem")->SetEnabled(false);
}

// --- documents

void TMainForm::FileNewClipItemClick(TObject*) {
    if (!IsCommandRefused()) CmdNewFromClipboard();
    RefreshAfterCommand();
}

void TMainForm::FileOpenItemClick(TObject*) {
    if (!IsCommandRefused()) ShowOpenDialog(std::string());
    RefreshAfterCommand();
}

void TMainForm::FileCloseItemClick(TObject*) {
    // Nothing uses the child after Close, and no refresh follows here.
    if (TMDIChild* child = GetActiveChild(); child && !IsCommandRefused()) child->Close();
}

void TMainForm::FileQuitItemClick(TObject*) {
    Close();
}

void TMainForm::FileSaveItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused()) return;
    const std::string name = child->document->GetName();
    // A document without a file name has no path to write to, so it goes through Save As. That
    // handler refreshes by itself, hence the return.
    if (name == "Untitled") {
        FileSaveAsItemClick(this);
        return;
    }
    child->SaveToFile(name);
    RefreshAfterCommand();
}

void TMainForm::FileSaveAsItemClick(TObject*) {
    TMDIChild* child = GetActiveChild();
    if (!child || IsCommandRefused()) return;
    child->SaveAs();
    RefreshAfterCommand();
}

bool TMainForm::ReopenRecentFile(int32_t index) {
    // All sixteen items are bound however short the list is, so the index is checked against the
    // current count here.
    if (index < 0 || index >= mruFiles.count) return false;
    // Held as a copy of its own, so the path stays the same even if the list changes while the
    // document opens.
    const std::string path = mruFiles.GetItem(index);
    bool opened = false;
    // An entry may have an extension that cannot be opened; then a message is shown and the result
    // stays false.
    if (CMangaSystem::IsOpenableExtension(LowerExtension(path))) {
        opened = OpenDocument(path, true);
    } else {
        ShowMessageBox(this, GetMessageText(kMessageUnsupportedExt), kMessageIconInformation, kMessageButtonsOk);
    }
    RefreshAfterCommand();
    return opened;
}

bool TMainForm::OpenRecentFolder(int32_t index) {
    if (index < 0 || index >= mruFolders.count) return false;
    // The refresh is done before the dialog, as the dialog's result is returned directly.
    RefreshAfterCommand();
    return ShowOpenDialog(mruFolders.GetItem(index));
}

bool TMainForm::SaveIntoRecentFolder(int32_t index) {
    TMDIChild* child = GetActiveChild();
    // Checks the index as well as the document window, since a folder alone is not enough to save.
    if (index < 0 || index >= mruFolders.count || !child || IsCommandRefused()) return false;
    RefreshAfterCommand();
    return child->SaveAsInFolder(mruFolders.GetItem(index));
}

// --- rasterising, printing, devices

void TMainForm::FileRasterNewItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRasterToNewImage();
    RefreshAfterCommand();
}

void TMainForm::FileRasterCopyItemClick(TObject*) {
    if (!IsCommandRefused()) CmdRasterToClipboard();
    RefreshAfterCommand();
}

void TMainForm::FilePrintSetItemClick(TObject*) {
    // Nothing is read back: the printer chosen there is the one printing uses.
    ShowPrintSetupDialog();
    RefreshAfterCommand();
}

void TMainForm::FilePrintItemClick(TObject*) {
    if (!IsCommandRefused()) CmdPrint();
    RefreshAfterCommand();
}

void TMainForm::FilePSDItemClick(TObject*) {
    // Without the batch form the click has no effect. FileItemClick disables the item while the
    // form is showing.
    if (TForm* batch = FindFormByClass("TFormSleepPSD")) batch->Show();
}

void TMainForm::FileCaptureDeviceItemClick(TObject*) {
    if (!IsCommandRefused()) CmdCaptureFromDevice();
    RefreshAfterCommand();
}

void TMainForm::FileTwainItemClick(TObject*) {
    // A refusal leaves at once, without the refresh that most handlers here still do.
    if (IsCommandRefused()) return;
    // Images of all three depths are handed over, because the depth is known only after the scan.
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;
    int32_t dpi = 0;
    if (AcquireTwainImage(&image32, &image8, &image1, &depth, &dpi) && commandHost_) {
        const std::string layerName = GetMessageText(kMessageTwainLayer);
        // The reported depth picks the image that holds the scan: 32, 8 or 1 bits. Another value
        // creates no document, and the images go away when the handler ends.
        if (depth == 32) commandHost_->NewDocumentFromImage32(image32, dpi, layerName);
        else if (depth == 8) commandHost_->NewDocumentFromImage8(image8, dpi, layerName);
        else if (depth == 1) commandHost_->NewDocumentFromImage1(image1, dpi, layerName);
    }
    RefreshAfterCommand();
}

// --- pen tablet and preferences

void TMainForm::FileTabletInitItemClick(TObject*) {
    // The status text appears only after a successful restart, and the context number is read
    // after it; context 5 would end the text with "(#5)".
    if (ReinitTablet() && tablet) {
        StatusBar->SetPanelText(0, GetMessageText(kMessageTabletInitialized) + " (#" +
                                       std::to_string(tablet->context) + ")");
    }
}

void TMainForm::FileTabletMode0ItemClick(TObject*) {
    // The mode is stored before the tablet is started again, so the new value is already in place
    // during that restart.
    tabletMode = 0;
    FileTabletInitItemClick(this);
    RefreshAfterCommand();
}

void TMainForm::FileTabletMode1ItemClick(TObject*) {
    tabletMode = 1;
    FileTabletInitItemClick(this);
    RefreshAfterCommand();
}

void TMainForm::FileTabletMouseItemClick(TObject*) {
    TMenuItem* item = Item("FileTabletMouseItem");
    // The item's own check mark holds the setting: it is flipped first and then read back for the
    // paint state. Without a paint state just the mark changes.
    item->SetChecked(!item->Checked());
    if (paintState) paintState->TabletMouse = item->Checked();
    RefreshAfterCommand();
}

void TMainForm::FileEnvItemClick(TObject*) {
    ShowPreferences();
    RefreshAfterCommand();
}

}  // namespace tavu
