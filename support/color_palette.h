// The HSV colour picker that the colour window and the layer and 3D object property dialogs host: a
// square of every saturation and value of one hue beside a vertical hue strip, each with a marker.
// It is no window of its own: the host tells it where the square and the strip lie in its client
// area, forwards its mouse events, paints the two display pictures and reads the chosen colour.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "image/rect.h"

namespace tavu {

class CColorPalette {
public:
    // Side of the square and height of the strip.
    int32_t size = 128;
    int32_t stripWidth = 16;
    // The hue marker; its opaque blue pixels (0xFF0000FF) are transparent.
    CImageView marker;
    // Row j holds the colour of hue row j. Hosts may replace it with their own picture after Setup.
    CImageView strip;
    // The strip with the marker on it, and the square with its ring marker: what the host paints.
    CImageView stripDisplay;
    CImageView square;
    CImageView squareDisplay;
    // Where the strip and the square lie in the host's client area. The strip shares the square's top
    // edge: both drags read the pointer relative to the square.
    NRECT stripRect{0, 0, 0, 0};
    NRECT squareRect{0, 0, 0, 0};
    int32_t hueRow = 0;
    int32_t markerX = 0;
    int32_t markerY = 0;
    bool draggingSquare = false;
    bool draggingHue = false;

    CColorPalette();
    ~CColorPalette();
    CColorPalette(const CColorPalette&) = delete;
    CColorPalette& operator=(const CColorPalette&) = delete;

    // Sizes the pictures, builds the default marker and hue strip, then ResetMarker.
    void Setup(int32_t squareSize, int32_t stripW, const NRECT& squareRectangle, const NRECT& stripRectangle);
    // Hue row 0 (red) and the marker on the black corner (0, size - 1).
    void ResetMarker();
    // Fills target (its own width and height) with the saturation and value square of the hue colour:
    // white top-left, the hue top-right, black along the bottom.
    static void BuildSquare(uint32_t hueColor, CImage32* target);
    // Brings the square (when rebuild is set or the hue is being dragged) and both displays up to date.
    void Render(bool rebuild);

    // Host client coordinates.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp();

    // The square pixel under the marker, opaque.
    uint32_t GetColor() const;
    // Moves the hue row and the marker to the place whose colour is nearest to colour.
    void SetColor(uint32_t colour);

private:
    void BuildDefaultMarker();
    void BuildDefaultStrip();
};

}  // namespace tavu
