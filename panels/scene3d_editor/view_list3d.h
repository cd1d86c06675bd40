// The object list panel of the 3D scene editor: the objects of the editor's list as rows of 40
// pixels, the last object at the top, each with its visibility mark, type icon, label of sizes,
// name and colour swatch. It is drawn off-screen and painted into the editor's own window, whose
// mouse events it turns into list operations: choosing the current object (a camera object also
// moves the editor's camera to its view), showing and hiding objects, and reordering by dragging
// a row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/image32.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

class CObject3D;
class CObjects3DList;
class CScene3D;

class CMangaViewList3D {
public:
    static constexpr int32_t kRowHeight = 40;
    // The visibility column takes x 0 to 19 of a row.
    static constexpr int32_t kMarkColumn = 20;

    // Not owned: the form's scroll bar (its position is the scroll offset in pixels), the list, the
    // scene whose camera follows a clicked camera object, and the icons by type.
    platform::TScrollBar* scrollBar = nullptr;
    CObjects3DList* objects = nullptr;
    CScene3D* scene = nullptr;
    // The panel's place in the window.
    int32_t top = 0;
    int32_t left = 0;
    // The whole panel; its size is the panel's.
    std::unique_ptr<CImageView> panelImage;
    bool buttonDown = false;
    // Panel coordinates of the pointer and of the last press.
    int32_t mouseX = -1;
    int32_t mouseY = -1;
    int32_t downX = 0;
    int32_t downY = 0;
    // The row pressed for a drag, -1 when none.
    int32_t dragSource = -1;
    // Set by a double click: the next press does nothing.
    bool doubleClickLatch = false;
    int32_t hover = -1;
    // 0 camera, 1 box, 2 ground plane, 3 roof, 4 stairway, 5 mesh; null draws none.
    CImage32* icons[6] = {};

    CMangaViewList3D();
    ~CMangaViewList3D();
    CMangaViewList3D(const CMangaViewList3D&) = delete;
    CMangaViewList3D& operator=(const CMangaViewList3D&) = delete;

    void SetScrollBar(platform::TScrollBar* bar, int32_t panelTop);
    // Index 0 to 5; others are ignored. Answers the index.
    int32_t SetIcon(CImage32* image, int32_t index);
    void Resize(platform::HWND window, int32_t width, int32_t height);
    void Draw(platform::HWND window);
    // Window coordinates; button 0 is the left one.
    int32_t MouseDown(platform::HWND window, int32_t x, int32_t y, int32_t button);
    int32_t MouseMove(int32_t x, int32_t y);
    int32_t MouseUp(platform::HWND window, int32_t x, int32_t y, int32_t button);
    // The object index of a double-clicked row's object column, or -1.
    int32_t DoubleClick(platform::HWND window);
    // The object index of the row under the last pointer position, or -1.
    int32_t HitRow() const;
    // The object index a drag in progress would drop on, or -1.
    int32_t DropRow() const;
    int32_t GetScrollOffset() const;

    // What a row shows: the label of sizes and the name.
    static std::string RowLabel(const CObject3D& object);
    static std::string RowName(const CObject3D& object);

private:
    int32_t Count() const;
    void DrawRow(CImageView& row, int32_t index, int32_t current, int32_t hit, int32_t columnMode);
};

}  // namespace tavu
