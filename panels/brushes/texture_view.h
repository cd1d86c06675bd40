// The pattern list of the brush window's pattern page: the patterns of the current set drawn in
// one of three modes (0 normal: 50-pixel thumbnails, 1 list: 25-pixel rows with name, 2 catalogue:
// 25-pixel repetitions), the pattern under the pointer, the selected pattern, and a preview picture
// of the selected pattern. It is drawn into its own picture and fed with the window's mouse events.
#pragma once

#include <cstdint>
#include <vector>

#include "brush/pattern_library.h"
#include "image/image_view.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

// What a mouse press did: 0 nothing, 1 the selection changed to index, 2 the selected pattern was
// pressed again.
struct TViewAction {
    int32_t action = 0;
    int32_t index = 0;
};

class CMangaTextureView {
public:
    platform::TScrollBar* scrollBar = nullptr;
    int32_t viewMode = 0;
    int32_t top = 0;
    std::vector<CTextureInfo>* patterns = nullptr;
    CImageView listImage;
    CImageView previewImage;
    int32_t pointerX = 0, pointerY = 0;
    int32_t hovered = -1;
    int32_t selected = -1;
    int32_t columns = 1;
    int32_t rows = 0;

    CMangaTextureView();
    ~CMangaTextureView();

    void Bind(platform::TScrollBar* bar, int32_t listTop, std::vector<CTextureInfo>* list);
    void SetViewMode(int32_t mode);
    int32_t GetViewMode() const { return viewMode; }
    void Select(int32_t index);
    void SetHover(int32_t index);
    int32_t GetScrollPosition() const;
    int32_t HitTest(int32_t x, int32_t y) const;
    TViewAction MouseDown(int32_t x, int32_t y, bool right);
    TViewAction MouseMove(int32_t x, int32_t y);
    TViewAction MouseUp(int32_t x, int32_t y);
    // Draws the list into its picture and presents it at (0, top) of the window (when given).
    void Draw(platform::HWND window);
    void DrawNormal();
    void DrawList();
    void DrawCatalogue();
    void Resize(int32_t listWidth, int32_t listHeight, int32_t previewWidth, int32_t previewHeight);
    void UpdatePreview();
    void UpdateScrollBar();

private:
    int32_t Count() const { return patterns ? int32_t(patterns->size()) : 0; }
    void DrawCells(int32_t cell, bool catalogue);
};

}  // namespace tavu
