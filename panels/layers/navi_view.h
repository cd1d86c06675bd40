// The navigator's picture: the whole document reduced to fit, centred on grey, with the area the
// document window shows framed in red (a turned quadrilateral while the view is rotated). A left drag
// centres the canvas on the pointed place, a right drag zooms it about the canvas point that was at
// the window's centre when the drag began.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "platform/forms_types.h"

namespace tavu {

class CImage32;
class CMangaEvent;
class CMangaView;

// Scales the reduced composite into the navigator picture: averaged when the picture has at most
// 102400 pixels or high quality is asked, else by the fast scaled copy.
void ScaleNavigatorImage(CImage32* picture, const CImage32& source, bool highQuality);
// The document behind the view rendered at its reduced scale and scaled into its navigator picture;
// the document's change rectangle is emptied.
void RenderNavigatorPicture(CMangaView* view, bool highQuality);
// An antialiased line two pixels wide (doubled along the minor axis).
void DrawWideLineAA32(CImage32* image, double x1, double y1, double x2, double y2, uint32_t colour, uint8_t opacity);

class CMangaNaviView {
public:
    int32_t top = 0;
    CImageView picture;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t lastY = 0;
    bool dragging = false;

    CMangaNaviView();
    ~CMangaNaviView();
    void SetTop(int32_t offset) { top = offset; }
    void Layout(CMangaView* view, int32_t width, int32_t height, bool highQuality);
    void Draw(platform::HWND window, CMangaView* view);
    // mode 0 moves (left button), 1 zooms (right button), 2 does nothing.
    void MouseDown(platform::HWND window, platform::HWND canvas, CMangaEvent* controller, int32_t x, int32_t y,
                   int32_t mode);
    void MouseMove(platform::HWND window, platform::HWND canvas, CMangaEvent* controller, int32_t x, int32_t y,
                   int32_t mode);
    void MouseUp(platform::HWND window, platform::HWND canvas, CMangaEvent* controller);
    // Where the navigator image lies in the picture; (0, 0) without a document.
    void GetImageOrigin(CMangaView* view, int32_t* ox, int32_t* oy) const;
    // A picture point (below the top strip) as a canvas point.
    void NaviToCanvas(CMangaView* view, int32_t x, int32_t y, double* cx, double* cy) const;
};

}  // namespace tavu
