// Opening a file into a new document window: the reader chosen by the lower-cased extension, the
// already-open and lock checks, and the lock taken after success. The main window (above this
// folder) makes the windows and keeps the settings; it gives them through COpenHost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/native/document_locks.h"

namespace platform {
class TForm;
}

namespace tavu {

class CFontList;
class CMangaEngine;

// Answers of the picture readers, which live with the image formats.
enum class EImageOpen { kUnavailable, kOpened, kFailed, kCancelled };

class COpenHost {
public:
    virtual ~COpenHost() = default;
    // A new empty document made with the program's snapping object and settings record.
    virtual std::unique_ptr<CMangaEngine> MakeDocument() = 0;
    // A new document window holding the document, fitted and centred, named by name, and with recent
    // set the path heads the recent files and its folder the recent folders. False when no window
    // could be made.
    virtual bool ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool recent) = 0;
    // The documents of the open windows, in window order.
    virtual std::vector<const CMangaEngine*> GetOpenDocuments() = 0;
    virtual const CFontList* GetFontList() = 0;
    virtual TLockSettings GetLockSettings() = 0;
    // Owner of the message boxes; may be null.
    virtual platform::TForm* GetForm() = 0;
    // LastOpenFile after an open with the recent flag.
    virtual void SetLastOpenFile(const std::string& path) { (void)path; }
    // A ".bs" file goes to the brush window.
    virtual void InstallBrushScript(const std::string& path) { (void)path; }
    // PSD, TIFF, PNG, BMP, HDR and the other pictures; a reader that opens makes its window through
    // ShowDocument. The picture readers of formats/native/picture_open.h unless replaced.
    virtual EImageOpen OpenImageFile(const std::string& path, const std::string& ext, bool recent);
    virtual void ProgressBegin() {}
    virtual void ProgressEnd() {}
    // What the window a document is shown in draws with: an open weighs it with the document.
    virtual int64_t DocumentWindowBytes() { return 0; }
};

// The progress window and the hourglass around one reader, put away however the reader ends.
class CReading {
public:
    explicit CReading(COpenHost* host);
    ~CReading();
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;

private:
    COpenHost* host_;
    int32_t cursor_;
};

// The single entry of every way a file reaches the program; true when a document window was opened.
// Memory running out while a file is read or its window made opens nothing and is reported as the
// reason the file could not be opened ("Not enough memory", with the picture's size when known).
bool OpenDocument(COpenHost* host, const std::string& path, bool recent);
// A template of File > New: opened, then named "Untitled" with no creation time or revision, so its
// first save stamps new ones. The template file itself is not locked.
bool OpenTemplateDocument(COpenHost* host, const std::string& path);
// File > Open: the open dialog (several files, the filter and its index, the folder); each chosen file
// goes to OpenDocument. The result of the last open; filterIndex takes the dialog's index when it
// was true.
bool ShowOpenDialog(COpenHost* host, const std::string& folder, const std::string& filter, int32_t* filterIndex);
// A window holds a document named exactly path (a ".svlbin" path counts as its ".svl" part).
bool IsDocumentOpen(COpenHost* host, const std::string& path);
// Tells the user which fonts of the document's text objects this computer lacks.
void WarnMissingFonts(const CMangaEngine& document, const CFontList* fonts, platform::TForm* owner);

}  // namespace tavu
