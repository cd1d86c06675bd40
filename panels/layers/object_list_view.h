// The owner-drawn list inside the object window. For a vector layer of the active document it lists
// the objects, topmost first, one 40-pixel row each with a visibility mark, a thumbnail, the kind
// with its measures, the name and the colour; presses select, show and hide objects and drag them
// to another place in the list (one undo step). For a raster layer it shows the layer's information
// panel instead. It draws into an off-screen picture presented at the window's top left.
#pragma once

#include <cstdint>
#include <string>

#include "image/class_array.h"
#include "image/image32.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CDither;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
class CMangaView;

using TObjectArray = class_array2<CMangaVector, 1024>;

// The kind line of a row ("Frame [Width 3 px 4 Vertex]" in the interface language) and the kind
// icon slot, -1 for a kind without one.
std::string ObjectKindLine(const CMangaVector& object, int32_t* iconSlot);

// Ctrl+press: the flag flips; a newly selected object becomes current. Then the selection is
// normalised.
void ToggleObjectSelection(TObjectArray* objects, int32_t index);
// Shift+press: every object from the current one to index is selected (set) or flipped, and index
// becomes current when set.
void SelectObjectRange(TObjectArray* objects, int32_t index, bool set);

class CMangaViewObject {
public:
    static constexpr int32_t kRowHeight = 40;
    static constexpr int32_t kEyeWidth = 20;
    static constexpr int32_t kPanelRowHeight = 70;

    bool buttonDown = false;
    int32_t pointerX = -1;
    int32_t pointerY = -1;
    int32_t downX = 0;
    int32_t downY = 0;
    bool dragging = false;
    int32_t dragSource = -1;
    bool swallowNextPress = false;
    int32_t hover = -1;
    int32_t panelHover32 = -1;
    int32_t panelHover8 = -1;
    int32_t panelHover1 = -1;
    platform::TScrollBar* scrollBar = nullptr;
    CImageView picture;
    const CImage32* icons[11] = {};

    CMangaViewObject();
    ~CMangaViewObject();

    void SetScrollBar(platform::TScrollBar* bar) { scrollBar = bar; }
    int32_t GetScrollPosition() const;
    int32_t SetKindIcon(const CImage32* image, int32_t i);
    int32_t SetIcon(const CImage32* image, int32_t i) { return SetKindIcon(image, i); }

    void Resize(platform::HWND window, CMangaView* view, int32_t width, int32_t height);
    void Layout(platform::HWND window, CMangaView* view, int32_t width, int32_t height) {
        Resize(window, view, width, height);
    }
    // -1 no document, 0 a raster layer's panel, 1 the object list.
    int32_t Draw(platform::HWND window, CMangaView* view);
    uint32_t MouseDown(platform::HWND window, CMangaView* view, int32_t x, int32_t y, platform::TShiftState shift);
    uint32_t MouseMove(platform::HWND window, CMangaView* view, int32_t x, int32_t y);
    uint32_t MouseUp(platform::HWND window, CMangaView* view, CMangaUndo* undo, int32_t x, int32_t y);
    int32_t DoubleClick(platform::HWND window, CMangaView* view);

    void DrawObjectList(const TObjectArray& objects, bool shiftHeld);
    // The information panel of a raster layer with the program's binarisation; not presented.
    void DrawLayerInfo(const CMangaLayer& layer, const CDither& dither);
    // The panel's row captions: the 8-bit layer's screen, the 1-bit layer's binarisation.
    static std::string HalftoneCaption(const CMangaLayer& layer);
    static std::string DitherCaption(const CDither& dither);
    // The red hover frame of a panel row.
    void DrawPanelFrame(int32_t row);
    int32_t HitTest(const TObjectArray* objects) const;
    int32_t GetDropTarget(const TObjectArray* objects) const;
};

}  // namespace tavu
