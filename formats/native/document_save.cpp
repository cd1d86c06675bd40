#include "formats/native/document_save.h"

#include <new>
#include <stdexcept>

#include "formats/native/document_messages.h"
#include "formats/native/psd_document.h"

#include "support/manga_system.h"

#include "document/manga_engine.h"
#include "document/save_state.h"
#include "formats/images/picture_failure.h"
#include "formats/native/picture_save.h"
#include "formats/native/save_failure_reason.h"
#include "formats/native/save_weight.h"
#include "image/progress.h"
#include "image/time_ms.h"
#include "platform/fs_file.h"
#include "platform/fs_save_file.h"
#include "platform/services_file_dialog.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "support/path_text.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgCantOverwrite = 4;

void ShowWarning(CSaveWindow* window, const std::string& text) {
    ShowMessageBox(window->GetForm(), text, kMessageIconWarning, kMessageButtonsOk);
}

// Message 12, with the reason of the file step that failed first when it is known (in the
// interface's words, with the folder whose disk is full or read-only), or else the reason the writer
// gave.
void ShowSaveFailed(CSaveWindow* window, std::string reason) {
    std::string text = GetMessageText(kMsgSaveFailed);
    if (platform::LastSaveError() != 0)
        reason = SaveFailureReason(platform::LastSaveError(), platform::LastSaveErrorFolder());
    if (!reason.empty()) text += "\n\n" + reason;
    ShowWarning(window, text);
}

// The writer the extension names; true when the file was written.
bool Write(CSaveWindow* window, CMangaEngine* document, const std::string& path, const std::string& ext,
           bool* cancelled) {
    if (ext == ".svl" || ext == ".svk") {
        // Weighed before the first byte, the backup's included.
        const std::string refusal = NativeSaveMemoryRefusal(*document);
        if (!refusal.empty()) {
            ShowWarning(window, refusal);
            *cancelled = true;
            return false;
        }
        CWriting writing(window);
        return RunNativeSave(window->GetNativeSaveSettings(), window->GetForm(), document, path, ext,
                             GetProgramProgress());
    }
    if (ext == ".psd") return SaveDocumentAsPsd(window, path, cancelled);
    switch (window->SaveImageFile(path, ext)) {
        case EImageSave::kSaved:
            return true;
        case EImageSave::kCancelled:
            *cancelled = true;
            return false;
        case EImageSave::kUnavailable:
            // No writer for this format: said once, and never taken for a save.
            ShowWarning(window, GetMessageText(kMsgUnsupportedExt) + "\n\n" + path);
            *cancelled = true;
            return false;
        case EImageSave::kFailed:
            break;
    }
    return false;
}

}  // namespace

EImageSave CSaveWindow::SaveImageFile(const std::string& path, const std::string& ext) {
    return SavePictureDocument(this, path, ext);
}

bool CSaveWindow::RenderToImage32(CImage32&, bool, bool&, int32_t&) { return false; }

bool CSaveWindow::RenderToTiles32(CImageTile32&, bool, bool&, int32_t&) { return false; }

const char* const kSaveDialogFilter =
    "Sorvel (*.svk)|*.svk|Sorvel (*.svl+.svlbin)|*.svl|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|"
    "TARGA (*.tga)|*.tga|JPEG (*.jpg)|*.jpg|TIFF (*.tif)|*.tif";

int32_t SaveFilterIndexForExt(const std::string& ext) {
    if (ext == ".svl") return 2;
    if (ext == ".psd") return 3;
    if (ext == ".png") return 4;
    if (ext == ".bmp") return 5;
    if (ext == ".tga") return 6;
    if (ext == ".jpg" || ext == ".jpeg") return 7;
    if (ext == ".tif" || ext == ".tiff") return 8;
    return 1;
}

std::string LowerExtension(const std::string& path) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    return ext;
}

bool IsWritableExtension(const std::string& ext) {
    return CMangaSystem::IsSavableExtension(ext);
}

bool CanWriteToFolder(const std::string& path) {
    if (path.size() < 2 || path[0] != kPathSeparator || path[1] != kPathSeparator) return true;
    std::string folder = GetPathFolder(path);
    const std::string probe = folder + IntToString(int32_t(GetTimeMs() & 0x7fffffff)) + ".tmp";
    std::FILE* file = platform::OpenFile(probe, "wb");
    if (!file) return false;
    std::fclose(file);
    platform::RemoveFile(probe);
    return true;
}

bool SaveDocumentAs(CSaveWindow* window, const std::string& path, const std::string& ext, bool* cancelled) {
    *cancelled = false;
    CMangaEngine* document = window->GetDocument();
    if (!document) return false;
    // Reasons left by earlier reads and writes are not this save's.
    platform::ClearLastSaveError();
    TakePictureFailure();
    if (!CanWriteToFolder(path)) {
        std::string folder = GetPathFolder(path);
        if (!folder.empty()) folder.pop_back();
        ShowWarning(window, "Access Failed\n\n" + folder);
        *cancelled = true;
        return false;
    }
    bool saved = false;
    try {
        saved = Write(window, document, path, ext, cancelled);
    } catch (const std::bad_alloc&) {
        // The writer's temporary file went with it; the old file and the document are as they were.
        SetPictureFailure("Not enough memory");
    } catch (const std::length_error&) {
        SetPictureFailure("Not enough memory");
    }
    if (!saved) return false;
    // The former name's lock is given up only now, so a failed or declined save keeps the document
    // locked.
    const TLockSettings locks = window->GetLockSettings();
    const std::string oldName = document->GetName();
    if (locks.fileLock && oldName != path) UnlockDocument(locks, oldName);
    document->name = path;
    if (CMangaUndo* history = window->GetUndoHistory()) MarkDocumentSaved(document, history);
    document->modified = false;
    // The file is saved: what only keeps the lock and the recent lists up to date does without when
    // memory runs out, rather than have a saved document reported as not saved.
    try {
        LockDocument(locks, path);
        window->DocumentSaved(path);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return true;
}

bool SaveToFile(CSaveWindow* window, const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (!IsWritableExtension(ext)) {
        ShowWarning(window, GetMessageText(kMsgCantOverwrite));
        return false;
    }
    CPictureFailureScope failure;
    bool cancelled = false;
    const bool saved = SaveDocumentAs(window, path, ext, &cancelled);
    if (!saved && !cancelled) ShowSaveFailed(window, failure.Take());
    return saved;
}

bool SaveAs(CSaveWindow* window, std::string* lastSaveFile) {
    CMangaEngine* document = window->GetDocument();
    if (!document) return false;
    const std::string name = document->GetName();
    return SaveAsInFolder(window, name == "Untitled" ? std::string() : GetPathFolder(name), lastSaveFile);
}

bool SaveAsInFolder(CSaveWindow* window, const std::string& folder, std::string* lastSaveFile) {
    CMangaEngine* document = window->GetDocument();
    if (!document) return false;
    platform::TFileDialog dialog;
    dialog.save = true;
    dialog.filter = kSaveDialogFilter;
    dialog.defaultExt = "svk";
    const std::string name = document->GetName();
    dialog.fileName = ReplacePathExtension(GetPathFileName(name), "");
    if (name != "Untitled") dialog.filterIndex = SaveFilterIndexForExt(LowerExtension(name));
    dialog.initialDir = !folder.empty() ? folder : GetPathFolder(lastSaveFile ? *lastSaveFile : std::string());
    if (!dialog.Execute(window->GetForm())) return false;
    const std::string path = dialog.fileName;
    CPictureFailureScope failure;
    bool cancelled = false;
    const bool saved = SaveDocumentAs(window, path, LowerExtension(path), &cancelled);
    if (saved && lastSaveFile) *lastSaveFile = path;
    if (!saved && !cancelled) ShowSaveFailed(window, failure.Take());
    return saved;
}

}  // namespace tavu
