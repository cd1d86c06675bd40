/*
 * Keeps a slider's thumb values and draws them. A press picks a thumb, and each move runs from
 * XToValue through SetValue and Clamp into values; Render goes the other way, reading values and
 * placing them with ValueToX. The mouse methods change values without drawing, so the owner has to
 * paint afterwards. Call SetBounds before rendering, since it gives view and background their
 * common size, and SetRange before adding thumbs, since they are clamped as they are stored.
 */
#include "widgets/multi_track_bar.h"

#include <cmath>

#include "image/blt_info.h"
#include "image/safe_math.h"

namespace tavu {

namespace {
constexpr uint32_t kThumbColor = 0xFFFF0000;
constexpr uint32_t kOutlineColor = 0xFF000000;
}  // namespace

CMultiTrackBar::CMultiTrackBar() : view(8, 8), background(1, 1) {}

void CMultiTrackBar::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
    bounds.Set(x, y, width, height);
    view.Resize(width, height);
    background.Resize(width, height);
    background.Fill(0xFFFFFFFF);
}

void CMultiTrackBar::SetRange(double min, double max) {
    // Equal ends would make ValueToX divide by zero.
    if (min == max) return;
    minimum = lowerLimit = min;
    maximum = upperLimit = max;
}

double CMultiTrackBar::Clamp(double v) const {
    if (clampHigh) {
        // Each end is tested against both the display edge and the permitted limit, so the tighter
        // one wins: with minimum 0 and lowerLimit 20, a value of 5 becomes 20.
        if (v > maximum) v = maximum;
        if (v > upperLimit) v = upperLimit;
    }
    // The low end is applied last, so a lower limit above the upper one wins.
    if (clampLow) {
        if (v < minimum) v = minimum;
        if (v < lowerLimit) v = lowerLimit;
    }
    return v;
}

void CMultiTrackBar::AddThumb(double value) {
    values.push_back(Clamp(value));
}

void CMultiTrackBar::AddThumbImage(const CImage32& image, int32_t top) {
    thumbImages.emplace_back(image);
    thumbTops.push_back(top);
}

double CMultiTrackBar::GetValue(int32_t index) const {
    return IsValidIndex(index) ? values[size_t(index)] : 0.0;
}

void CMultiTrackBar::SetValue(int32_t index, double value) {
    if (!IsValidIndex(index)) return;
    if (ordered) {
        // With thumbs at 0 and 100 and step 1, moving thumb 0 to 380 stores 99, and moving thumb 1
        // below thumb 0 at 40 stores 41.
        if (IsValidIndex(index - 1) && values[size_t(index) - 1] >= value)
            value = values[size_t(index) - 1] + step;
        if (IsValidIndex(index + 1) && values[size_t(index) + 1] <= value)
            value = values[size_t(index) + 1] - step;
    }
    values[size_t(index)] = Clamp(value);
}

void CMultiTrackBar::SetValueUnordered(int32_t index, double value) {
    if (IsValidIndex(index)) values[size_t(index)] = Clamp(value);
}

void CMultiTrackBar::CentreThumb(int32_t index) {
    if (!IsValidIndex(index - 1) || !IsValidIndex(index + 1)) return;
    SetValue(index, (values[size_t(index) - 1] + values[size_t(index) + 1]) * 0.5);
}

double CMultiTrackBar::ValueToX(double value) const {
    // Here x counts from the slider's left edge, so the mouse methods subtract bounds.x first: at
    // bounds.x 20, with 0..100 over 100 pixels, an owner x of 50 is slider x 30 and value 30.
    return (value - minimum) * (bounds.width / (maximum - minimum));
}

double CMultiTrackBar::XToValue(double x) const {
    return minimum + ((maximum - minimum) / bounds.width) * x;
}

int32_t CMultiTrackBar::FindNearestThumb(double x) const {
    if (values.empty()) return -1;
    const double v = XToValue(x);
    int32_t best = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (std::fabs(values[i] - v) < std::fabs(values[size_t(best)] - v)) best = int32_t(i);
    return best;
}

void CMultiTrackBar::MouseDown(int32_t x, int32_t y) {
    if (values.empty() || !bounds.Contains(x, y)) return;
    dragging = true;
    // The thumb is chosen once per press, so a drag that passes another thumb does not switch to
    // it.
    draggedThumb = FindNearestThumb(double(x) - bounds.x);
    MouseMove(x, y);
}

void CMultiTrackBar::MouseMove(int32_t x, int32_t /*y*/) {
    if (values.empty() || !dragging || draggedThumb < 0) return;
    // The pointer may have left the bounds by now; SetValue brings the value back into range.
    SetValue(draggedThumb, XToValue(double(x) - bounds.x));
}

void CMultiTrackBar::Render() {
    // Starting from the background again matters because the translucent fills below would
    // otherwise build up with each rendering.
    view.Copy(background);
    const int32_t h = view.height;
    for (size_t i = 0; i < values.size(); ++i) {
        const double px = ValueToX(values[i]);
        const int32_t x = TruncToInt32(px);
        if (i < thumbImages.size()) {
            TBltInfo32 keyed;
            keyed.mode = 5;
            keyed.keyColor = 0xFF0000FF;
            const CImage32& thumb = thumbImages[i];
            // Half the width is a whole number: a picture 5 wide at px 50 starts at 48, which puts
            // its middle column on 50.
            view.BltImage(keyed, TruncToInt32(px - thumb.width / 2), thumbTops[i], thumb);
        } else if (values.size() == 1) {
            if (x > 0) view.BlendRect(0, 0, x, h, kThumbColor, 64);
            view.BlendRect(x, 0, 2, h, kThumbColor, 255);
        } else {
            // At px 50 the faint band covers columns 49 to 51 and the solid line column 50.
            view.BlendRect(TruncToInt32(px - 1), 0, 3, h, kThumbColor, 64);
            view.BlendRect(x, 0, 1, h, kThumbColor, 255);
        }
    }
    const int32_t w = bounds.width;
    view.BlendRect(0, 0, w, 1, kOutlineColor, 196);
    if (bounds.height > 1) view.BlendRect(0, bounds.height - 1, w, 1, kOutlineColor, 196);
    // The sides leave out the top and bottom rows, so that the corners are not blended twice.
    view.BlendRect(0, 1, 1, bounds.height - 2, kOutlineColor, 196);
    if (w > 1) view.BlendRect(w - 1, 1, 1, bounds.height - 2, kOutlineColor, 196);
}

void CMultiTrackBar::Paint(platform::HWND window) {
    Render();
    view.DrawToWindowAt(window, bounds.x, bounds.y);
}

void CMultiTrackBar::PaintTo(CImage32* image) {
    Render();
    if (image) image->CopyFrom(bounds.x, bounds.y, view);
}

}  // namespace tavu
