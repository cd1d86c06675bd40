// The brush area of the brush window: the brushes of one set drawn into a picture of its own, as a
// grid of 40 x 50 cells (view mode 0) or a list of 20-pixel rows (mode 1), with the hovered and the
// selected brush marked; a right-button drag moves a brush to another place in the set. A second
// picture holds a sample stroke of the selected brush.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/brush_info.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

struct TBrushListEvent {
    // 1 when index is the newly selected brush.
    int32_t changed = 0;
    int32_t index = 0;
};

// The colour of a brush type's mark.
uint32_t BrushTypeColor(int8_t type);
// The size as the list shows it: whole from 100 on, else with one decimal truncated ("12.3", "10").
std::string BrushSizeText(double size);

class CMangaBrushListView {
public:
    platform::TScrollBar* scrollBar = nullptr;
    int32_t top = 0;
    int32_t viewMode = 0;
    bool previewEnabled = true;
    uint32_t previewSeed = 0;
    std::vector<CBrushInfo>* brushes = nullptr;
    CImageView listImage;
    CImageView previewImage;
    bool dragging = false;
    int32_t dragSource = -1;
    int32_t hover = -1;
    int32_t selected = -1;
    int32_t columns = 0;
    int32_t rows = 0;

    CMangaBrushListView();
    ~CMangaBrushListView();

    void Attach(platform::TScrollBar* bar, int32_t topOffset, std::vector<CBrushInfo>* list);
    int32_t GetScrollPos() const;
    void SetViewMode(int32_t mode);
    int32_t GetViewMode() const { return viewMode; }
    TBrushListEvent Resize(int32_t listWidth, int32_t listHeight, int32_t previewWidth, int32_t previewHeight);
    void UpdateScrollBar();
    // Draws the grid or the list (washed out when fade is set) and presents it at (0, top) of the
    // window when one is given.
    void Draw(platform::HWND window, bool fade);
    int32_t HitTest(int32_t x, int32_t y) const;
    // Mode 0 selects, mode 1 (the right button) starts a move.
    TBrushListEvent MouseDown(int32_t x, int32_t y, int32_t mode);
    TBrushListEvent MouseMove(int32_t x, int32_t y, int32_t mode);
    TBrushListEvent MouseUp(int32_t x, int32_t y, int32_t mode);
    void SetHover(int32_t index);
    void SelectBrush(int32_t index);
    void DrawSelectedPreview();
    void NewPreviewSeed();

    void DrawCell(CImageView* image, int32_t x, int32_t y, const CBrushInfo& brush) const;
    void DrawGrid(bool fade);
    void DrawList(bool fade);

private:
    int32_t Count() const { return brushes ? int32_t(brushes->size()) : 0; }
};

}  // namespace tavu
