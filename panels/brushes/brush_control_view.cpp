/*
 * Draws the brush size window into viewImage and turns pointer input into changes of the current
 * brush. Setup comes first, since it gives the sliders their bounds, ranges and thumbs. MouseDown
 * then starts a drag, MouseMove writes the dragged value to the brush and MouseUp ends it. The
 * brush is fetched anew from the paint state in each of these steps, so no pointer to it is kept
 * between calls.
 */
#include "panels/brushes/brush_control_view.h"

#include "document/brush_info.h"
#include "document/manga_control.h"
#include "image/round_dab.h"
#include "support/number_text.h"
#include "support/text_render.h"

namespace tavu {

namespace {
// An image without a memory DC is skipped: the text is missing there, but the rest of the drawing
// goes on.
void Text(CImageView& image, const std::string& text, int32_t x, int32_t y, uint32_t colour, uint32_t back) {
    if (!image.MemoryDC()) return;
    CTextRender render;
    render.SetHeight(12);
    render.SetColors(colour, back);
    NRECT bounds{0, 0, 0, 0};
    render.DrawText(image.MemoryDC(), text, x, y, bounds, true);
}
}  // namespace

CMangaBrushControlView::CMangaBrushControlView() : previewImage(64, 64) {}
CMangaBrushControlView::~CMangaBrushControlView() = default;

CBrushInfo* CMangaBrushControlView::Brush() const { return paintState ? paintState->stroke.GetBrushInfo() : nullptr; }

// The icons and the paint state are kept as bare pointers and must outlive their use here.
// paintState is set before Brush() is asked, because the thumbs start at that brush's values, or
// at 10, 0 and 1 without one. Each call adds a thumb to each slider, while the mouse code reads
// thumb 0 alone.
void CMangaBrushControlView::Setup(const CImage32* size, const CImage32* rate, const CImage32* alpha,
                                   const CImage32* checkOff, const CImage32* checkOn, CMangaControl* paint) {
    sizeIcon = size;
    rateIcon = rate;
    alphaIcon = alpha;
    checkOffIcon = checkOff;
    checkOnIcon = checkOn;
    paintState = paint;
    const CBrushInfo* brush = Brush();
    sizeSlider.SetBounds(83, 4, 120, 15);
    sizeSlider.SetRange(0, 100);
    sizeSlider.AddThumb(brush ? brush->size : 10.0);
    sizeSlider.clampHigh = false;
    rateSlider.SetBounds(83, 24, 120, 15);
    rateSlider.SetRange(0, 1);
    rateSlider.AddThumb(brush ? brush->minR : 0.0);
    alphaSlider.SetBounds(83, 44, 120, 15);
    alphaSlider.SetRange(0, 1);
    alphaSlider.AddThumb(brush ? brush->alpha : 1.0);
}

// A client area of 0 x 0 still gives an image of 1 x 1.
void CMangaBrushControlView::Resize(int32_t width, int32_t height) { viewImage.Resize(std::max(1, width), std::max(1, height)); }

// Option row j begins at y = 16 * j + 64 and its box one pixel lower, so row 2 has its box at y =
// 97. Without the off icon, 22 x 15 stands in for its size.
NRECT CMangaBrushControlView::OptionCheckRect(int32_t j) const {
    return NRECT{77, 16 * j + 65, checkOffIcon ? checkOffIcon->width : 22, checkOffIcon ? checkOffIcon->height : 15};
}

bool CMangaBrushControlView::IsCheckOption(const CBrushInfo& brush, int32_t j) {
    return brush.options.minima[j] == 0 && brush.options.maxima[j] == 1;
}

void CMangaBrushControlView::Paint(platform::HWND window, double zoom) {
    viewImage.Fill(0xFF808080);
    previewImage.Fill(0xFFFFFFFF);
    const CBrushInfo* brush = Brush();
    if (brush) {
        // Radii in screen pixels: size 20 at zoom 2 with minR 0.5 gives an outer radius of 20 and
        // an inner one of 10.
        const double rOuter = brush->size * zoom * 0.5, rInner = rOuter * brush->minR;
        const uint8_t op = uint8_t(std::clamp(brush->alpha, 0.0, 1.0) * 255);
        TDabParam dab;
        dab.color = 0xFF808080;
        dab.opacity = op;
        // The corners of the preview lie about 45 pixels from its centre, so a dab of radius above
        // 64 would cover it all; a plain fill does the same without drawing a huge dab.
        if (rOuter > 64)
            previewImage.BlendFill(0xFF808080, op);
        else if (rOuter > 0)
            previewImage.DrawRoundDab(32.0, 32.0, rOuter, &dab);
        // The inner dab goes on second, or the outer one would cover it.
        dab.color = 0xFF000000;
        if (rInner > 64)
            previewImage.BlendFill(0xFF000000, op);
        else if (rInner > 0)
            previewImage.DrawRoundDab(32.0, 32.0, rInner, &dab);
        if (brush->size != brush->R) Text(previewImage, "*", 3, 2, 0xFF404040, 0xFFFFFFFF);
    }
    previewImage.DrawRectOutline(0, 0, 64, 64, 0xFF000000, 128);
    // The hover position starts at -1, so the red frame cannot show before the first move.
    if (hoverX >= 0 && hoverX < 64 && hoverY >= 0 && hoverY < 64) {
        previewImage.DrawRectOutline(0, 0, 64, 64, 0xFFFF0000, 96);
        previewImage.DrawRectOutline(1, 1, 62, 62, 0xFFFF0000, 96);
    }
    viewImage.CopyFrom(0, 0, previewImage);
    if (sizeIcon) viewImage.CopyFrom(66, 4, *sizeIcon);
    if (rateIcon) viewImage.CopyFrom(66, 24, *rateIcon);
    if (alphaIcon) viewImage.CopyFrom(66, 44, *alphaIcon);
    sizeSlider.PaintTo(&viewImage);
    rateSlider.PaintTo(&viewImage);
    alphaSlider.PaintTo(&viewImage);
    if (brush) {
        for (int32_t j = 0; j < brush->options.count && j < CBrushProperty::kSlots; ++j) {
            const int32_t y = 16 * j + 64;
            CImageView label(74, 14);
            label.Fill(0xFFF0F0F0);
            Text(label, BrushOptionCaption(brush->options.names[j]), 3, 1, 0xFF000000, 0xFFFFFFFF);
            viewImage.CopyFrom(1, y + 1, label);
            const int32_t v = brush->options.values[j];
            if (IsCheckOption(*brush, j)) {
                const CImage32* icon = v == 1 ? checkOnIcon : checkOffIcon;
                if (icon) viewImage.CopyFrom(77, y + 1, *icon);
            } else {
                // The bar shows one pixel per unit from x = 77: value 30 fills 77 to 106, and its
                // marker covers 106 and 107.
                viewImage.FillRect(77, y + 1, 100, 14, 0xFFFFFFFF);
                if (v > 0) viewImage.BlendRect(77, y + 1, v, 14, 0xFFFF0000, 64);
                viewImage.BlendRect(76 + v, y + 1, 2, 14, 0xFFFF0000, 192);
                viewImage.DrawRectOutline(76, y, 102, 16, 0xFF000000, 196);
                Text(viewImage, IntToString(v), 181, y + 3, 0xFFFFFFFF, 0xFF000000);
            }
        }
    }
    if (window) viewImage.DrawToWindowAt(window, 0, 0);
}

void CMangaBrushControlView::MouseDown(int32_t x, int32_t y, int32_t button) {
    pressed = true;
    sizeSlider.MouseDown(x, y);
    rateSlider.MouseDown(x, y);
    alphaSlider.MouseDown(x, y);
    CBrushInfo* brush = Brush();
    if (brush) {
        if (sizeSlider.dragging) brush->size = sizeSlider.GetValue(0);
        if (rateSlider.dragging) brush->minR = rateSlider.GetValue(0);
        if (alphaSlider.dragging) brush->alpha = alphaSlider.GetValue(0);
        for (int32_t j = 0; j < brush->options.count && j < CBrushProperty::kSlots; ++j) {
            // A press on a bar only arms the drag, and the value is written in MouseMove; a check
            // box flips here, once per press.
            if (!IsCheckOption(*brush, j)) {
                if (OptionBarRect(j).Contains(x, y)) {
                    dragOption = j;
                    optionDragging = true;
                }
            } else if (OptionCheckRect(j).Contains(x, y)) {
                brush->options.values[j] = brush->options.values[j] == 0 ? 1 : 0;
            }
        }
    }
    // Handling the press as a move too makes a bar jump to the pressed spot at once, and sends a
    // dragged size through SetSize.
    MouseMove(x, y, button);
}

void CMangaBrushControlView::MouseMove(int32_t x, int32_t y, int32_t) {
    sizeSlider.MouseMove(x, y);
    rateSlider.MouseMove(x, y);
    alphaSlider.MouseMove(x, y);
    hoverX = x;
    hoverY = y;
    CBrushInfo* brush = Brush();
    // The hover position is stored before this return, so the preview's frame follows the pointer
    // even without a brush.
    if (!brush) return;
    if (sizeSlider.dragging) brush->SetSize(sizeSlider.GetValue(0));
    if (rateSlider.dragging) brush->minR = rateSlider.GetValue(0);
    if (alphaSlider.dragging) brush->alpha = alphaSlider.GetValue(0);
    // Checked again because the current brush may have changed since the press to one with fewer
    // options.
    if (optionDragging && dragOption < brush->options.count) {
        // Undoes the bar's left edge, so x = 107 gives 30. The pointer may leave the bar during a
        // drag, hence the clamp that follows.
        brush->options.values[dragOption] = x - 77;
        brush->options.ClampValues();
    }
}

// dragOption keeps its last index, which has no effect until optionDragging is set again.
void CMangaBrushControlView::MouseUp(int32_t, int32_t) {
    sizeSlider.MouseUp();
    rateSlider.MouseUp();
    alphaSlider.MouseUp();
    pressed = false;
    optionDragging = false;
}

}  // namespace tavu
