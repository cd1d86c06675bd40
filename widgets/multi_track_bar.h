// A horizontal slider with any number of thumbs, each holding a floating-point value, drawn into
// its own 32-bit picture. It is no window of its own: the owning window places it over a rectangle
// of its client area, forwards mouse events and reads the values back. The owner calls Paint to
// draw it into a window at `bounds`, Render and blits `view` itself, or has PaintTo copy it into
// an image. Dialogs use one thumb for an opacity or a size and two or three for levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/image_view.h"
#include "image/rect.h"

namespace tavu {

class CMultiTrackBar {
public:
    // The rendered picture and what each rendering starts from (opaque white after SetBounds).
    CImageView view;
    CImage32 background;
    // x, y, width, height in the owner's coordinates.
    NRECT bounds{0, 0, 100, 10};
    // The values at the left and right edge, and the permitted range inside them.
    double minimum = 0.0;
    double maximum = 100.0;
    double lowerLimit = 0.0;
    double upperLimit = 100.0;
    std::vector<double> values;
    // Optional pictures of the thumbs (pairing with values by index) and their top edges; pixels of
    // opaque blue 0xFF0000FF in a picture are transparent.
    std::vector<CImage32> thumbImages;
    std::vector<int32_t> thumbTops;
    // Owners read this after a mouse move to know whether a value changed.
    bool dragging = false;
    int32_t draggedThumb = -1;
    bool clampHigh = true;
    bool clampLow = true;
    // Keeps each thumb strictly between its neighbours, at least `step` apart.
    bool ordered = true;
    double step = 1.0;

    CMultiTrackBar();

    // Stores the bounds and sizes the picture to them.
    void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
    // Sets the display range and the permitted range; equal ends change nothing. Values already
    // held are not clamped again.
    void SetRange(double min, double max);
    // Sets the lower limit alone (values already held are not clamped again).
    void SetLowerLimit(double value) { lowerLimit = value; }
    // Appends a thumb at the value, clamped to the range. Owners add thumbs in ascending order.
    void AddThumb(double value);
    // The k-th call gives the picture of thumb k, drawn with its top edge at top.
    void AddThumbImage(const CImage32& image, int32_t top);
    // 0.0 for an index that names no thumb.
    double GetValue(int32_t index) const;
    // Keeps the order of the thumbs, then clamps; an index that names no thumb changes nothing.
    void SetValue(int32_t index, double value);
    // Clamps without the ordering rule (to reset several thumbs, whose order of calls would otherwise
    // push them apart).
    void SetValueUnordered(int32_t index, double value);
    // Puts thumb index midway between its two neighbours; nothing unless both exist.
    void CentreThumb(int32_t index);
    bool IsValidIndex(int32_t index) const { return index >= 0 && size_t(index) < values.size(); }

    double ValueToX(double value) const;
    double XToValue(double x) const;
    // The thumb nearest to slider position x (of equally near thumbs the lowest index); -1 without
    // thumbs.
    int32_t FindNearestThumb(double x) const;

    // x, y in the owner's coordinates. A press inside the bounds starts dragging the nearest thumb
    // and moves it to the pointer at once.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp() { dragging = false; }

    // Redraws the picture: the background, each thumb's picture or a red bar or line, and a dark
    // outline.
    void Render();
    // Render, then draws the picture into the window at the slider's position.
    void Paint(platform::HWND window);
    // Render, then copies the picture into the image at the slider's position.
    void PaintTo(CImage32* image);

private:
    double Clamp(double v) const;
};

}  // namespace tavu
