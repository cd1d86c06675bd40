// The owner-drawn layer list of the layer window: one row of 50 pixels per layer, the top layer first,
// with a visibility eye and a link mark in the 20-pixel column at the left, a thumbnail, the kind,
// blend mode, opacity, name and size, and the draft, lock, clip and colour marks. Presses pick the
// active layer and start a drag that reorders the stack (one undo step), toggle visibility (a drag
// over further rows toggles them too), and report clip, mask and link requests that the window
// carries out. Rows of clipping and masking layers are indented by 20 pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CImage32;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;

// What a press asks the window to do: action 0 toggle clipping, 1 toggle masking, 2 toggle the link
// with the active layer; index -1 when nothing.
struct TLayerRequest {
    int32_t index = -1;
    int32_t action = -1;
};

// The modifier tests of the list and the window's cursors (the keyboard as of the event handled).
bool IsShiftOnly();
bool IsAltShift();
bool IsAltOnly();
bool IsNoModifier();
bool IsCtrlHeld();
bool IsAltHeld();
bool IsShiftHeld();

// The first text line of a row, "32bpp [Normal] 100% " and the like.
std::string LayerKindLine(const CMangaLayer& layer);
// The second line: the name and the object count or the tile memory in KB.
std::string LayerNameLine(const CMangaLayer& layer);

class CMangaViewLayer {
public:
    static constexpr int32_t kRowHeight = 50;

    platform::TScrollBar* scrollBar = nullptr;
    int32_t top = 0;
    CImageView picture;
    bool buttonDown = false;
    int32_t pointerX = -1;
    int32_t pointerY = -1;
    int32_t downX = 0;
    int32_t downY = 0;
    bool dragging = false;
    int32_t dragSource = -1;
    bool swallowNextPress = false;
    int32_t hover = -1;
    bool paintingVisibility = false;
    std::vector<bool> visibilityAtStart;
    std::vector<bool> painted;
    const CImage32* kindIcons[6] = {};
    const CImage32* linkIcons[2] = {};
    const CImage32* draftIcon = nullptr;
    const CImage32* lockIcon = nullptr;
    const CImage32* clipIcon = nullptr;

    CMangaViewLayer();
    ~CMangaViewLayer();

    void SetScrollBar(platform::TScrollBar* bar, int32_t topOffset);
    int32_t SetKindIcon(const CImage32* image, int32_t slot);
    void SetLinkIcon(const CImage32* image, int32_t slot);
    void SetDraftIcon(const CImage32* image) { draftIcon = image; }
    void SetLockIcon(const CImage32* image) { lockIcon = image; }
    void SetClipIcon(const CImage32* image) { clipIcon = image; }

    void Resize(platform::HWND window, CMangaView* view, int32_t width, int32_t height);
    void Draw(platform::HWND window, CMangaView* view);
    uint32_t MouseDown(platform::HWND window, CMangaView* view, int32_t x, int32_t y, int32_t button,
                       TLayerRequest* request);
    uint32_t MouseMove(CMangaView* view, int32_t x, int32_t y);
    uint32_t MouseUp(platform::HWND window, CMangaView* view, CMangaUndo* undo, int32_t x, int32_t y,
                     int32_t button);
    int32_t DoubleClick(platform::HWND window, CMangaView* view);

    int32_t HitTest(CMangaView* view) const { return HitTestRow(view, nullptr); }
    int32_t HitTestRow(CMangaView* view, int32_t* yInRow) const;
    int32_t GetDropTarget(CMangaView* view) const;
    // -1 without a row under the pointer; 1 right of the eye column, else 0.
    int32_t IsPointerPastEye(CMangaView* view) const;
    int32_t GetScrollPosition() const;

private:
    void DrawRow(CMangaEngine* doc, int32_t index, int32_t rowTop, int32_t under, int32_t yInRow, int32_t eyeMode,
                 int32_t target, bool valid, CImageView& row, CImageView& drag);
};

}  // namespace tavu
