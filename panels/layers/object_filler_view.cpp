/*
 * Paints the fills of an object as a list, the last fill on top, and lets the mouse select, hide
 * and reorder them. Presses and moves store the pointer position, and HitRow turns it and the
 * scroll position into a fill index that drawing, pressing and dropping share. The member dragged
 * holds the pressed fill's index until the release and is negative otherwise. The mouse methods
 * redraw the list themselves and return event flags for the other views. The layer's image is
 * rebuilt only when the list given is that of the active layer's current object.
 */
#include "panels/layers/object_filler_view.h"

#include <algorithm>

#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/opaque_colors.h"
#include "image/round_dab.h"
#include "platform/forms_scroll_bar.h"
#include "support/message_catalogue.h"
#include "support/text_render.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

namespace {

void Text(CImageView& image, const std::string& text, int32_t x, int32_t y, bool bold) {
    if (!image.MemoryDC()) return;
    CTextRender render;
    render.SetHeight(10);
    render.SetColors(kBlack, kWhite);
    render.SetBold(bold);
    NRECT bounds{0, 0, 0, 0};
    render.DrawText(image.MemoryDC(), text, x, y, bounds, true);
}

// The current object of the active vector layer with its layer, or null.
CMangaVector* CurrentObject(CMangaEngine* doc, CMangaLayer** layer, int32_t* index) {
    // The outputs are written only for an active vector layer, so callers test the returned object
    // before they use them.
    CMangaLayer* l = doc ? doc->GetActiveLayer() : nullptr;
    if (!l || !l->IsVector()) return nullptr;
    if (layer) *layer = l;
    if (index) *index = l->objects.GetCurrentIndex();
    return l->objects.GetCurrent();
}

// Rebuilds from the inside out: the object's thumbnail, the layer's image, the layer's previews
// and then the view's caches, since the later pictures show the earlier ones.
void AfterFillChange(CMangaView* view, CMangaVector* object, CMangaLayer* layer) {
    object->UpdateThumbnail();
    layer->UpdateVectorImage();
    layer->UpdatePreviews();
    if (view) {
        view->RefreshViewCaches(true, 0, -1);
        if (view->document) view->document->InvalidateCanvas();
    }
}

}  // namespace

void RenderGradientPreview(CImage32* image, const TFillerGradient& g) {
    if (!image || !image->pixels || g.shape > TFillerGradient::kCircle2) return;
    // A wrapping gradient ends further from the edge to leave room for its continuation: in a 30
    // by 30 preview it runs from (5, 5) to (15, 15), a clamped one to (25, 25).
    const int32_t margin = g.wrap != TFillerGradient::kClamp ? 15 : 5;
    if (g.fill == TFillerGradient::kForeBack) image->Fill(kWhite);
    else image->FillCheckerOffset(kWhite, 0xFFC0C0C0, 6, 0, 0);
    CFiller list;
    // The zero base colour has no alpha of its own, so the backdrop can show through where the
    // gradient is transparent.
    list.baseColor = 0;
    list.AddGradient(5.0, 5.0, g.colorA, image->width - margin, image->height - margin, g.colorB, g.shape, g.wrap,
                     g.fill);
    list.SetTransform(0, 0, 1.0);
    for (int32_t y = 0; y < image->height; ++y) {
        for (int32_t x = 0; x < image->width; ++x) {
            const uint32_t c = list.GetColorAt(x, y);
            const uint32_t a = c >> 24;
            uint32_t& d = image->pixels[size_t(y) * image->width + x];
            uint32_t out = 0xFF000000;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t s = (c >> shift) & 0xFF, t = (d >> shift) & 0xFF;
                // Mixes by the gradient's alpha: s 200 over t 255 with a 128 gives (25600 + 32385)
                // / 255 = 227. The result itself is opaque, as out starts with full alpha.
                out |= ((s * a + t * (255 - a)) / 255) << shift;
            }
            d = out;
        }
    }
    image->DrawRectOutline(0, 0, image->width, image->height, kBlack, 128);
}

// The pointer leads into the object itself, so it is valid only as long as the object is; the
// mouse methods compare against this address to recognise the current object's list.
CFiller* GetCurrentObjectFills(CMangaEngine* document) {
    CMangaVector* object = CurrentObject(document, nullptr, nullptr);
    return object ? &object->fills : nullptr;
}

int32_t CMangaViewFiller::HitRow(const CFiller* fills) const {
    const int32_t count = fills ? fills->fills.count : 0;
    const int32_t s = scrollBar ? scrollBar->Position() : 0;
    const int32_t y = pointerY + s;
    // Tested before the division, which rounds towards zero and would turn a small negative y into
    // row 0.
    if (y < 0) return -1;
    const int32_t row = y / kRowHeight;
    // Rows count from the top and fills from the bottom: with 5 fills, row 0 is index 4 and row 2
    // is index 2.
    return row < count ? count - row - 1 : -1;
}

void CMangaViewFiller::Layout(platform::HWND window, CFiller* fills, int32_t width, int32_t height) {
    listImage.Resize(std::max(1, width), std::max(1, height));
    if (scrollBar) {
        // The range is set before the position is clamped to it, and both come before Draw, which
        // reads the position; a shortened list would otherwise be drawn scrolled too far.
        SetScrollBarRange(scrollBar, fills ? fills->fills.count : 0, kRowHeight, height);
        ClampScrollBarPosition(scrollBar);
    }
    Draw(window, fills);
}

void CMangaViewFiller::Draw(platform::HWND window, CFiller* fills) {
    listImage.Fill(0xFF808080);
    if (fills) {
        const int32_t count = fills->fills.count;
        const int32_t current = fills->fills.current;
        const int32_t hover = HitRow(fills);
        const bool moved = hover != -1 && hover != current;
        const int32_t s = scrollBar ? scrollBar->Position() : 0;
        const int32_t w = listImage.width;
        // One row image serves all rows, so each pass fills it afresh before drawing.
        CImageView row(w, kRowHeight);
        CImage32 dragImage;
        for (int32_t r = 0; r < count; ++r) {
            const int32_t index = count - r - 1;
            const int32_t y = kRowHeight * r - s;
            if (y + kRowHeight <= 0 || y >= listImage.height) continue;
            const CFillerInfo* f = fills->fills.Get(index);
            row.Fill(kWhite);
            if (index == current) row.BlendRect(0, 0, w, kRowHeight, 0xFF0000FF, 32);
            // The hover tint leaves out the 20-pixel eye column and is not shown during a drag.
            if (index == hover && index != current && dragged < 0) row.BlendRect(20, 0, w, kRowHeight, 0xFFFF0000, 24);
            row.DrawRectOutline(0, 0, 20, 39, kBlack, 128);
            if (f->visible) {
                TDabParam dab;
                dab.color = kBlack;
                dab.opacity = 64;
                row.DrawRoundDab(10, 20, 5, &dab);
                dab.color = kWhite;
                dab.opacity = 96;
                row.DrawRoundDab(10, 20, 2.5, &dab);
            }
            std::string line1, line2;
            if (f->kind == CFillerInfo::kTexture) {
                line1 = GetMessageText(68);
                line2 = GetMessageText(106);
                const CImage32& t = f->texture.texture;
                if (t.pixels) {
                    // The texture is cropped, not scaled: one of 100 by 20 shows its first 30
                    // columns, placed at (25, 10) so that it is centred on (40, 20).
                    const int32_t tw = std::min<int32_t>(t.width, 30), th = std::min<int32_t>(t.height, 30);
                    CImage32 small(tw, th);
                    TBltInfo32 copy;
                    small.BltImage(copy, 0, 0, t);
                    row.BltImage(copy, 40 - tw / 2, 20 - th / 2, small);
                    row.DrawRectOutline(40 - tw / 2, 20 - th / 2, tw, th, kBlack, 128);
                }
            } else if (f->kind == CFillerInfo::kGradient) {
                CImage32 preview(30, 30);
                RenderGradientPreview(&preview, f->gradient);
                TBltInfo32 copy;
                row.BltImage(copy, 25, 5, preview);
                line1 = GetMessageText(f->gradient.shape == 0 ? 103 : 104);
                // Wrap values 0, 1 and 2 pick messages 105, 106 and 107; larger values are held to
                // 107.
                line2 = GetMessageText(uint8_t(105 + std::min<int>(f->gradient.wrap, 2)));
            }
            Text(row, line1, 68, 5, index == current);
            Text(row, line2, 68, 20, index == current);
            row.DrawRectOutline(0, 0, w - 1, 39, kBlack, 255);
            TBltInfo32 blt;
            int32_t shift = 0;
            if (dragged >= 0 && moved) {
                if (index == dragged) {
                    dragImage = row;
                    blt.mode = 4;
                    blt.opacity = 64;
                }
                // The rows between source and target shift to hint at the move. Dragging index 1
                // to 3 goes up the list, so rows 1 to 3 shift 10 pixels down; dragging 3 to 1
                // shifts the same rows up.
                if (dragged < hover && dragged <= index && index <= hover) shift = 10;
                if (hover < dragged && hover <= index && index <= dragged) shift = -10;
            }
            listImage.BltImage(blt, 0, y + shift, row);
        }
        // The copy at the pointer is drawn after the loop to lie above all rows; it has no pixels
        // if the dragged row was scrolled out of view and skipped.
        if (dragged >= 0 && moved && dragImage.pixels) {
            TBltInfo32 copy;
            listImage.BltImage(copy, pointerX - 10, pointerY - 10, dragImage);
        }
    }
    if (window) listImage.DrawToWindowAt(window, 0, 0);
}

uint32_t CMangaViewFiller::MouseDown(platform::HWND window, CMangaView* view, CFiller* fills, int32_t x, int32_t y,
                                     bool left) {
    downX = x;
    downY = y;
    // Set by DoubleClick: the next press is used up here without selecting a fill or starting a
    // drag.
    if (ignoreNextPress) {
        ignoreNextPress = false;
        return 0;
    }
    // Stored before HitRow, which reads pointerY rather than taking a position.
    pointerX = x;
    pointerY = y;
    uint32_t flags = 0;
    const int32_t index = HitRow(fills);
    if (fills && left && index >= 0) {
        fills->fills.SetCurrent(index);
        dragged = index;
        if (x < 20) {
            CMangaEngine* doc = view ? view->document : nullptr;
            CMangaLayer* layer = nullptr;
            CMangaVector* object = CurrentObject(doc, &layer, nullptr);
            fills->fills.Get(index)->visible = !fills->fills.Get(index)->visible;
            // A matching object was reached through view and doc, so neither is null in this
            // branch.
            if (object && &object->fills == fills) {
                layer->UpdateVectorImage();
                view->RefreshViewCaches(true, 0, -1);
                doc->InvalidateCanvas();
                doc->SetModified();
            }
            flags |= kEventNaviRedraw;
        }
        flags |= kEventCanvasRedraw;
    }
    Draw(window, fills);
    return flags;
}

uint32_t CMangaViewFiller::MouseMove(platform::HWND window, CFiller* fills, int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    Draw(window, fills);
    return 0;
}

uint32_t CMangaViewFiller::MouseUp(platform::HWND window, CMangaView* view, CFiller* fills, CMangaUndo* undo, int32_t,
                                   int32_t, bool) {
    uint32_t flags = 0;
    // The target comes from the pointer position last stored by a press or move; the release
    // coordinates are not used.
    const int32_t target = HitRow(fills);
    if (fills && dragged >= 0 && target >= 0 && target != dragged) {
        CMangaEngine* doc = view ? view->document : nullptr;
        CMangaLayer* layer = nullptr;
        int32_t objectIndex = -1;
        CMangaVector* object = CurrentObject(doc, &layer, &objectIndex);
        // A locked layer keeps its fills in order.
        if (object && &object->fills == fills && !layer->prop.locked) {
            // The undo step is pushed while the fills are still in their old order, with the same
            // two indices that MoveItem gets.
            if (undo) undo->PushFillMove(doc->GetActiveLayerIndex(), objectIndex, target, dragged, "Add (Filler)");
            fills->fills.MoveItem(target, dragged);
            doc->SetModified();
            AfterFillChange(view, object, layer);
            flags = kEventLayerList | kEventObjectList | kEventCanvasRedraw;
        }
    }
    // Cleared even when nothing moved, and before Draw, so that the list is painted without the
    // shifted rows and the floating copy.
    dragged = -1;
    Draw(window, fills);
    return flags;
}

int32_t CMangaViewFiller::DoubleClick(platform::HWND, CFiller* fills) {
    ignoreNextPress = true;
    // Uses the stored pointer position; a double click in the eye column or below the last row
    // gives -1.
    return pointerX >= 20 && fills ? HitRow(fills) : -1;
}

}  // namespace tavu
