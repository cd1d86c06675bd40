#include "formats/native/document_open.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/native/document_messages.h"
#include "formats/native/document_open_texts.h"
#include "formats/native/document_save.h"
#include "formats/native/form_open_preview_gfx.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/picture_open.h"
#include "formats/native/psd_document.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_layer_file.h"
#include "formats/native/xml_values.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "support/file_services.h"
#include "support/memory_budget.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "vector/font_list.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgMissingFonts = 14;
constexpr uint8_t kMsgAlreadyOpen = 89;
constexpr uint8_t kMsgFileMissing = 90;

uint8_t Ask(COpenHost* host, const std::string& text, uint8_t icon) {
    return ShowMessageBox(host->GetForm(), text, icon, kMessageButtonsOkCancel);
}

void Warn(platform::TForm* owner, const std::string& text) {
    ShowMessageBox(owner, text, kMessageIconWarning, kMessageButtonsOk);
}

// The open and lock questions; false when the open must not go on.
bool CheckOpenAndLock(COpenHost* host, const std::string& path, const std::string& lockPath) {
    const TLockSettings locks = host->GetLockSettings();
    if (locks.fileLock) {
        if (IsDocumentOpen(host, path)) return false;
        std::string user;
        if (ReadDocumentLock(lockPath, &user)) {
            const std::string question = InLanguage(kDocumentLockedQuestion, user);
            if (Ask(host, question, kMessageIconWarning) != kMessageAnswerOk) return false;
        }
    } else if (IsDocumentOpen(host, path)) {
        if (Ask(host, path + "\n\n" + GetMessageText(kMsgAlreadyOpen), kMessageIconInformation) != kMessageAnswerOk)
            return false;
    }
    return true;
}

// A native document into a new window; false, making no window, when the reader failed.
bool OpenNative(COpenHost* host, const std::string& path, const std::string& ext, const std::string& name,
                bool recent) {
    std::unique_ptr<CMangaEngine> document = host->MakeDocument();
    if (!document) return false;
    bool loaded = false;
    {
        CReading reading(host);
        loaded = ext == ".svk" ? LoadSvk(document.get(), path, host->GetFontList(), GetProgramProgress())
                               : LoadSvl(document.get(), path, host->GetFontList(), GetProgramProgress());
    }
    if (!loaded) return false;
    CMangaEngine* shown = document.get();
    if (!host->ShowDocument(std::move(document), name, recent)) return false;
    WarnMissingFonts(*shown, host->GetFontList(), nullptr);
    return true;
}

// A vector-layer file as a document of one vector layer on the canvas the file was exported from
// (10 x 10 when it names none), at 300 dpi.
bool OpenVectorLayer(COpenHost* host, const std::string& path, const std::string& name, bool recent) {
    TiXmlDocument xml;
    if (!LoadNativeXmlFile(&xml, path)) return false;
    const TiXmlElement* root = VectorLayerRoot(xml);
    if (!root) return false;
    std::unique_ptr<CMangaEngine> document = host->MakeDocument();
    if (!document) return false;
    const int32_t w = XmlInt(root, "w", 0), h = XmlInt(root, "h", 0);
    document->InitCanvas(w > 0 ? w : 10, h > 0 && w > 0 ? h : 10);
    document->SetDpi(300);
    int32_t index = 0;
    CMangaLayer* layer = document->AddVectorLayer(&index);
    if (!layer) return false;
    bool read = false;
    {
        CReading reading(host);
        read = ReadVectorLayerXml(layer, xml, host->GetFontList(), GetProgramProgress());
    }
    if (!read) return false;
    layer->UpdatePreviews();
    return host->ShowDocument(std::move(document), name, recent);
}

// The reader the extension names, into a new window. False when the open must stop without the
// failure message (a question was declined, a refusal already said why); otherwise *loaded tells
// whether a window was opened and *known whether the extension names a format at all.
bool ReadInto(COpenHost* host, const std::string& path, const std::string& ext, const std::string& xmlPath,
              const std::string& name, bool record, bool* loaded, bool* known) {
    if (ext == ".svk") {
        *loaded = OpenNative(host, path, ext, name, record);
    } else if (ext == ".svl" || ext == ".svlbin") {
        if (!PathExists(xmlPath)) {
            Warn(nullptr, "XML part not found! \n\n" + xmlPath);
            return false;
        }
        if (!PathExists(SvlCompanionPath(xmlPath))) {
            Warn(nullptr, "BINARY part not found! \n\n" + SvlBinaryPath(xmlPath));
            return false;
        }
        *loaded = OpenNative(host, xmlPath, ".svl", name, record);
    } else if (ext == ".rvl") {
        *loaded = OpenVectorLayer(host, path, name, record);
    } else if (ext == ".psd") {
        // No other reader is tried for a PSD file; a refusal has shown its reason.
        if (!OpenPsdDocument(host, path, name, record)) return false;
        *loaded = true;
    } else {
        switch (host->OpenImageFile(path, ext, record)) {
            case EImageOpen::kOpened:
                *loaded = true;
                break;
            case EImageOpen::kCancelled:
                return false;
            case EImageOpen::kUnavailable:
                *known = false;
                break;
            case EImageOpen::kFailed:
                break;
        }
    }
    return true;
}

// A file whose reading ran out of memory: its document and window are gone with the unwinding, and
// the reason is the memory message, with what the open was weighed at and the room it was let
// through against, or else the size of the picture it was making when known.
void NoteNoMemory() {
    const std::string picture = TakeNotEnoughMemoryText();
    const std::string weighed = OpenRanOutText();
    SetPictureFailure(weighed.empty() ? picture : weighed);
}

bool OpenAs(COpenHost* host, const std::string& path, bool recent, bool asTemplate) {
    // The reason the message gives is the one this open's readers note, whatever another read or
    // preview left before it.
    CPictureFailureScope failure;
    // What this open weighs, should it run out all the same.
    ResetOpenWeighing();
    // The tiles kept for later go back first: the open is weighed against what the machine can
    // give, and then makes every tile it holds.
    FreeSpareTiles();
    const COpenWindowScope window(host->DocumentWindowBytes());
    if (!PathExists(path)) {
        Warn(host->GetForm(), path + "\n\n" + GetMessageText(kMsgFileMissing));
        return false;
    }
    const std::string ext = LowerExtension(path);
    if (ext == ".bs") {
        host->InstallBrushScript(path);
        return false;
    }
    // A two-file document is named, checked and locked by its XML part.
    const std::string xmlPath = ext == ".svlbin" ? ReplacePathExtension(path, ".svl") : path;
    if (!CheckOpenAndLock(host, path, xmlPath)) return false;
    const std::string name = asTemplate ? std::string("Untitled") : xmlPath;
    const bool record = recent && !asTemplate;
    bool loaded = false;
    bool known = true;
    try {
        if (!ReadInto(host, path, ext, xmlPath, name, record, &loaded, &known)) return false;
    } catch (const std::bad_alloc&) {
        loaded = false;
        NoteNoMemory();
    } catch (const std::length_error&) {
        loaded = false;
        NoteNoMemory();
    }
    if (loaded) {
        if (record) host->SetLastOpenFile(path);
        if (!asTemplate) LockDocument(host->GetLockSettings(), xmlPath);
        return true;
    }
    // The reader that refused the file says why.
    const std::string reason = failure.Take();
    Warn(host->GetForm(), GetMessageText(known ? kMsgOpenFailed : kMsgUnsupportedExt) + "\n\n" + path +
                              (known && !reason.empty() ? "\n\n" + reason : std::string()));
    return false;
}

}  // namespace

CReading::CReading(COpenHost* host) : host_(host), cursor_(BeginWaitCursor()) { host_->ProgressBegin(); }

CReading::~CReading() {
    host_->ProgressEnd();
    RestoreCursor(cursor_);
}

EImageOpen COpenHost::OpenImageFile(const std::string& path, const std::string& ext, bool recent) {
    return OpenPictureDocument(this, path, ext, recent);
}

bool ShowOpenDialog(COpenHost* host, const std::string& folder, const std::string& filter, int32_t* filterIndex) {
    TFormOpenPreviewGFX dialog(host->GetForm());
    dialog.multiSelect = true;
    dialog.filter = filter;
    dialog.filterIndex = filterIndex ? *filterIndex : 1;
    dialog.initialDir = folder;
    if (!dialog.Execute(host->GetForm())) return false;
    bool result = false;
    for (const std::string& file : dialog.files) result = OpenDocument(host, file, true);
    if (result && filterIndex) *filterIndex = dialog.filterIndex;
    return result;
}

bool IsDocumentOpen(COpenHost* host, const std::string& path) {
    const std::string name = LowerExtension(path) == ".svlbin" ? ReplacePathExtension(path, ".svl") : path;
    for (const CMangaEngine* document : host->GetOpenDocuments())
        if (document && document->GetName() == name) return true;
    return false;
}

bool OpenDocument(COpenHost* host, const std::string& path, bool recent) { return OpenAs(host, path, recent, false); }

bool OpenTemplateDocument(COpenHost* host, const std::string& path) {
    // The window is named "Untitled"; its creation time and revision start again.
    struct TemplateHost : COpenHost {
        COpenHost* inner;
        explicit TemplateHost(COpenHost* h) : inner(h) {}
        std::unique_ptr<CMangaEngine> MakeDocument() override { return inner->MakeDocument(); }
        bool ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool recent) override {
            document->createTime = 0;
            document->rev = 0;
            return inner->ShowDocument(std::move(document), name, recent);
        }
        std::vector<const CMangaEngine*> GetOpenDocuments() override { return inner->GetOpenDocuments(); }
        const CFontList* GetFontList() override { return inner->GetFontList(); }
        TLockSettings GetLockSettings() override { return inner->GetLockSettings(); }
        platform::TForm* GetForm() override { return inner->GetForm(); }
        EImageOpen OpenImageFile(const std::string& p, const std::string& e, bool r) override {
            return inner->OpenImageFile(p, e, r);
        }
        void ProgressBegin() override { inner->ProgressBegin(); }
        void ProgressEnd() override { inner->ProgressEnd(); }
        int64_t DocumentWindowBytes() override { return inner->DocumentWindowBytes(); }
    } wrapped(host);
    return OpenAs(&wrapped, path, false, true);
}

void WarnMissingFonts(const CMangaEngine& document, const CFontList* fonts, platform::TForm* owner) {
    if (!fonts) return;
    std::vector<std::string> used;
    document.CollectTextFonts(&used);
    std::string missing;
    for (const std::string& face : used) {
        int32_t index = 0;
        // An empty face is the drawing surface's own font.
        if (!face.empty() && !fonts->FindFace(face, index)) missing += face + "\n";
    }
    if (!missing.empty()) Warn(owner, GetMessageText(kMsgMissingFonts) + "\n\n" + missing);
}

}  // namespace tavu
