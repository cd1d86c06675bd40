// What the document-wide menu commands need of the program above them: the active document window
// (its input controller, and the form that owns message boxes), the window's layout after its canvas
// changed, the panels that follow a changed document, and new documents made from pictures. The main
// window installs one host at start; without a host, or without an active document window, every
// menu command does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"

namespace platform {
class TForm;
}

namespace tavu {

class CMangaEngine;
class CMangaEvent;
class CMangaSystem;

// Panels to refresh, as bits of CCommandHost::RefreshPanels.
constexpr uint32_t kPanelNaviResize = 0x1;    // navigator layout
constexpr uint32_t kPanelNaviUpdate = 0x2;    // navigator controls
constexpr uint32_t kPanelLayerResize = 0x4;   // layer window layout
constexpr uint32_t kPanelLayerUpdate = 0x8;   // layer window controls
constexpr uint32_t kPanelObjectResize = 0x10; // object window layout
constexpr uint32_t kPanelDitherStyle = 0x20;  // the binarisation settings follow the document's resolution

class CCommandHost {
public:
    virtual ~CCommandHost() = default;
    // The application's settings record (the grid and clipboard settings live there).
    virtual CMangaSystem* GetSettings() = 0;
    // The active document window's controller; null when there is none.
    virtual CMangaEvent* GetActiveController() = 0;
    // The active document window, owner of the commands' message boxes; may be null.
    virtual platform::TForm* GetActiveWindow() = 0;
    // Lays the active document window out again after its canvas changed.
    virtual void LayoutDocumentWindow() = 0;
    // Redraws the active document window's canvas.
    virtual void RedrawCanvas() = 0;
    virtual void RefreshPanels(uint32_t panels) = 0;
    // The document uses a font that is not installed here.
    virtual bool HasMissingFonts(CMangaEngine* document) = 0;
    // A new document window over a picture (resolution in dpi, name empty for the default); false
    // when none could be made. The windows are laid out afterwards. A grid's tiles are taken over by
    // the document's layer, not copied.
    virtual bool NewDocumentFromTiles32(CImageTile32&& grid, int32_t dpi) = 0;
    // What a new document window holds beside its document: the picture it draws its view into.
    virtual int64_t NewWindowBytes() { return 0; }
    virtual bool NewDocumentFromTiles8(CImageTile8&& grid, int32_t dpi) = 0;
    virtual bool NewDocumentFromImage32(const CImage32& image, int32_t dpi, const std::string& name) = 0;
    virtual bool NewDocumentFromImage8(const CImage8& image, int32_t dpi, const std::string& name) = 0;
    virtual bool NewDocumentFromImage1(const CImage1& image, int32_t dpi, const std::string& name) = 0;
};

// The host the menu commands use; null until the main window sets it (the caller keeps ownership).
void SetCommandHost(CCommandHost* host);
CCommandHost* GetCommandHost();
// The active controller of the installed host, or null.
CMangaEvent* ActiveCommandController();

// The document window a command opens a dialog for. A modal dialog runs the event loop, and the
// window may close meanwhile, its controller and document with it: after the dialog the command
// asks again and goes on only while the same window is the active one. The window is known by its
// form's serial number, never by its address, which a window opened meanwhile may have taken.
class CActiveWindowMark {
public:
    CActiveWindowMark();
    // The controller of the marked window while it is the active one; null otherwise.
    CMangaEvent* Controller() const;

private:
    CMangaEvent* controller_ = nullptr;
    uint64_t window_ = 0;
};

}  // namespace tavu
