// The settings record's file-dialog filters, the extension classes of what opens and saves, and the
// menu-bar colour that custom-drawn panels take as their background.
#include "support/manga_system.h"
#include "platform/services_screen.h"
#include "support/message_catalogue.h"

namespace tavu {

namespace {

struct TExtensionClass {
    const char* ext;
    bool openable;
    bool savable;
};

// ".svlbin" is in neither class: a two-file document is named by its ".svl" part.
constexpr TExtensionClass kExtensions[] = {
    {".jpg", true, true},  {".jpeg", true, true}, {".png", true, true},     {".tga", true, true},
    {".tif", true, true},  {".tiff", true, true}, {".bmp", true, true},     {".rvl", true, false},
    {".svk", true, true},  {".svl", true, true},  {".svlmob", true, false}, {".psd", true, true},
    {".hdr", true, false},
};

// Compares exactly, with the dot and in lower case, so "png" and ".PNG" both find nothing and
// callers must normalise first. The result points into the constant table and stays valid; nullptr
// means an unlisted extension.
const TExtensionClass* FindExtension(const std::string& ext) {
    for (const TExtensionClass& e : kExtensions) {
        if (ext == e.ext) return &e;
    }
    return nullptr;
}

}  // namespace

// Label and pattern list alternate, split by '|', with ';' between the patterns of one list. A new
// format needs both halves of its pair and an entry in the combined first list. The first label
// comes from the message catalogue.
std::string CMangaSystem::GetOpenFilter() const {
    return GetMessageText(101) +
           "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff;*.svk;*.svl;*.svlbin;*.svlmob;*.rvl;*.psd;*.hdr"
           "|Sorvel (*.svk)|*.svk"
           "|Sorvel (*.svl+.svlbin)|*.svl;*.svlbin"
           "|PSD (*.psd)|*.psd"
           "|PNG (*.png)|*.png"
           "|BMP (*.bmp)|*.bmp"
           "|JPEG (*.jpg)|*.jpg;*.jpeg"
           "|TGA (*.tga)|*.tga"
           "|TIFF (*.tif)|*.tif;*.tiff"
           "|RADIANCE (*.hdr)|*.hdr";
}

std::string CMangaSystem::GetImageOpenFilter() const {
    return GetMessageText(101) +
           "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff"
           "|PNG (*.png)|*.png"
           "|BMP (*.bmp)|*.bmp"
           "|JPEG (*.jpg)|*.jpg;*.jpeg"
           "|TGA (*.tga)|*.tga"
           "|TIFF (*.tif)|*.tif;*.tiff";
}

bool CMangaSystem::IsOpenableExtension(const std::string& ext) {
    const TExtensionClass* e = FindExtension(ext);
    // The null test comes first, so an unlisted extension gives false.
    return e && e->openable;
}

bool CMangaSystem::IsSavableExtension(const std::string& ext) {
    const TExtensionClass* e = FindExtension(ext);
    return e && e->savable;
}

uint32_t GetMenuBarColor() {
    const uint32_t bgr = platform::GetSysColor(platform::COLOR_MENUBAR);
    // The system colour has red in its lowest byte, while the result has blue there, so the outer
    // bytes change places, green stays and alpha is set to opaque: 0x00112233 becomes 0xFF332211.
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace tavu
