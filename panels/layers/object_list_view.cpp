/*
 * Turns presses, moves and releases over the list into changes of the active vector layer's object
 * array, and paints the result into an off-screen picture. The handlers keep the last pointer
 * position in the class, and HitTest and GetDropTarget work from those stored fields and the
 * scroll position, so a position has to be stored before they are asked. A plain press sets
 * dragSource, each move repaints with the dragged row floating, and the release reorders the
 * array. The answered event flags tell the caller what else needs refreshing. On a raster layer
 * Draw paints the information panel and presses change nothing.
 */
#include "panels/layers/object_list_view.h"

#include <algorithm>
#include <cstdlib>

#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "filters/dither.h"
#include "filters/histogram_draw.h"
#include "image/blt_info.h"
#include "image/opaque_colors.h"
#include "image/round_dab.h"
#include "image/tile_blit.h"
#include "panels/layers/form_layer_halftone.h"
#include "panels/layers/view_document.h"
#include "platform/forms_scroll_bar.h"
#include "platform/input_key_state.h"
#include "support/message_catalogue.h"
#include "support/text_render.h"
#include "vector/manga_vector.h"
#include "view/manga_view.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// Null without a document, without an active layer or on a raster layer. A non-null answer
// therefore also proves that the document and its active layer exist, which MouseDown and MouseUp
// rely on.
TObjectArray* VectorObjectsOf(CMangaView* view) {
    CMangaEngine* doc = DocumentOf(view);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    return layer && layer->IsVector() ? &layer->objects : nullptr;
}

// Draws nothing without a memory DC or with empty text. The second colour is the opposite of the
// text's: black behind white text, white behind any other colour.
void DrawTextAt(CImageView& image, const std::string& text, int32_t x, int32_t y, int32_t height, bool bold,
                uint32_t colour = kBlack) {
    if (!image.MemoryDC() || text.empty()) return;
    CTextRender render;
    render.SetHeight(height);
    render.SetColors(colour, colour == kWhite ? kBlack : kWhite);
    render.SetBold(bold);
    NRECT bounds{0, 0, 0, 0};
    render.DrawText(image.MemoryDC(), text, x, y, bounds, true);
}

void Dab(CImage32& image, double x, double y, double r, uint32_t colour, uint8_t opacity) {
    TDabParam dab;
    dab.color = colour;
    dab.opacity = opacity;
    image.DrawRoundDab(x, y, r, &dab);
}

// The count comes in separately because strokes keep theirs in strokePoints, frames and lines in
// points. Width 3 with 4 points gives "3 px 4" between the two catalogue words.
std::string WidthAndCount(const CMangaVector& o, size_t n) {
    return " [" + GetMessageText(111) + " " + std::to_string(o.prop.lineWidth) + " px " + std::to_string(n) + " " +
           GetMessageText(112) + "]";
}

}  // namespace

// A kind outside the switch gives an empty line and icon -1. The " (AA)" suffix is left off for
// images, comic pages and 3D scenes even if their aa flag is set; text shows the flag by choosing
// message 114 instead of 113.
std::string ObjectKindLine(const CMangaVector& o, int32_t* iconSlot) {
    std::string line;
    int32_t icon = -1;
    bool aaSuffix = true;
    switch (o.prop.kind) {
        case TMangaVectorProp::kRect:
            line = GetMessageText(o.prop.round ? 36 : 35);
            icon = 1;
            break;
        case TMangaVectorProp::kPolygon:
            line = GetMessageText(38) + " [" + std::to_string(o.points.size()) + " " + GetMessageText(112) + "]";
            icon = 2;
            break;
        case TMangaVectorProp::kEllipse:
            line = GetMessageText(37);
            icon = 3;
            break;
        case TMangaVectorProp::kFrame:
            line = GetMessageText(43) + WidthAndCount(o, o.points.size());
            icon = 6;
            break;
        case TMangaVectorProp::kFrameRect:
            line = GetMessageText(44) + " [" + GetMessageText(111) + " " + std::to_string(o.prop.lineWidth) + " px ]";
            icon = 10;
            break;
        case TMangaVectorProp::kImage:
            line = GetMessageText(42) + " [" + std::to_string(o.rasterDepth) + "bpp]";
            icon = 4;
            aaSuffix = false;
            break;
        case TMangaVectorProp::kText:
            line = GetMessageText(o.prop.aa ? 114 : 113);
            icon = 0;
            aaSuffix = false;
            break;
        case TMangaVectorProp::kStroke:
            line = GetMessageText(41) + WidthAndCount(o, o.strokePoints.size());
            icon = 5;
            break;
        case TMangaVectorProp::kLine:
            line = GetMessageText(39) + WidthAndCount(o, o.points.size());
            icon = 7;
            break;
        case TMangaVectorProp::kComicPage:
            line = GetMessageText(45);
            icon = 8;
            aaSuffix = false;
            break;
        case TMangaVectorProp::kScene3D:
            line = GetMessageText(46);
            icon = 9;
            aaSuffix = false;
            break;
        default:
            aaSuffix = false;
            break;
    }
    if (aaSuffix && o.prop.aa) line += " (AA)";
    if (iconSlot) *iconSlot = icon;
    return line;
}

// A null list or an index out of range changes nothing. The items and the selection flags each
// hold a current index of their own, so both are set together.
void ToggleObjectSelection(TObjectArray* objects, int32_t index) {
    if (!objects || !objects->IsValidIndex(index)) return;
    const bool value = !objects->IsSelected(index);
    objects->selected.SetAt(index, value);
    if (value) {
        objects->items.SetCurrent(index);
        objects->selected.SetCurrent(index);
    }
    objects->NormalizeSelection();
}

// Works in either direction: with current 5 and index 2, objects 2 to 5 are selected and 2 becomes
// current. With no current object the range starts at 0. Without set, each flag flips by itself
// and the current object is not set here.
void SelectObjectRange(TObjectArray* objects, int32_t index, bool set) {
    if (!objects || !objects->IsValidIndex(index)) return;
    const int32_t current = std::max(0, objects->GetCurrentIndex());
    const int32_t a = std::min(current, index), b = std::max(current, index);
    for (int32_t i = a; i <= b; ++i) objects->selected.SetAt(i, set || !objects->IsSelected(i));
    if (set) {
        objects->items.SetCurrent(index);
        objects->selected.SetCurrent(index);
    }
    objects->NormalizeSelection();
}

CMangaViewObject::CMangaViewObject() = default;
CMangaViewObject::~CMangaViewObject() = default;

int32_t CMangaViewObject::GetScrollPosition() const {
    return scrollBar ? scrollBar->Position() : 0;
}

// Keeps the pointer, not a copy, so the image has to outlive its use here. A slot outside 0 to 10
// is ignored, yet still returned.
int32_t CMangaViewObject::SetKindIcon(const CImage32* image, int32_t i) {
    if (i >= 0 && i < 11) icons[i] = image;
    return i;
}

// The picture stays at least 1 by 1 for a collapsed window. A raster layer counts as zero rows.
// The range is set before the position, so the scroll offset kept in the layer is applied to the
// new row count.
void CMangaViewObject::Resize(platform::HWND window, CMangaView* view, int32_t width, int32_t height) {
    picture.Resize(std::max(1, width), std::max(1, height));
    CMangaEngine* doc = DocumentOf(view);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    const int32_t count = layer && layer->IsVector() ? layer->objects.Count() : 0;
    if (scrollBar) {
        SetScrollBarRange(scrollBar, count, kRowHeight, height);
        if (layer) SetScrollBarPosition(scrollBar, layer->objectScroll);
    }
    Draw(window, view);
}

// Shift is read from the keyboard here because most callers, such as MouseMove, have no shift
// state to pass. A document without an active layer also answers 0 and shows plain grey. With a
// null window the picture is painted but not presented.
int32_t CMangaViewObject::Draw(platform::HWND window, CMangaView* view) {
    picture.Fill(kGrey);
    int32_t mode = -1;
    CMangaEngine* doc = DocumentOf(view);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (layer) {
        if (layer->IsVector()) {
            DrawObjectList(layer->objects, platform::IsVirtualKeyDown(0x10));
            mode = 1;
        } else {
            DrawLayerInfo(*layer, doc->system ? ProgramDither(*doc->system) : CDither());
            mode = 0;
        }
    } else if (doc) {
        mode = 0;
    }
    if (window) picture.DrawToWindowAt(window, 0, 0);
    return mode;
}

// Rows run from the top while the array runs from the bottom, hence the reversal: with 5 objects,
// scroll 40 and pointerY 50, the row is 90 / 40 = 2 and the index 5 - 2 - 1 = 2. pointerX plays no
// part.
int32_t CMangaViewObject::HitTest(const TObjectArray* objects) const {
    if (pointerY < 0 || pointerY >= picture.height) return -1;
    const int32_t count = objects ? objects->Count() : 0;
    const int32_t row = (GetScrollPosition() + pointerY) / kRowHeight;
    return row >= 0 && row < count ? count - row - 1 : -1;
}

// A drop needs at least 20 pixels of vertical travel and a pointer off the dragged row. The
// half-row bias points back towards the press: with 5 objects, no scroll and a press at y 100,
// pointer y 30 gives (30 + 20) / 40 = row 1, index 3, and only above y 20 is the top row reached.
// It also lets a pointer up to 19 pixels below the last row still target that row. An index can
// come back with no drag running, so callers test dragSource too.
int32_t CMangaViewObject::GetDropTarget(const TObjectArray* objects) const {
    if (HitTest(objects) == dragSource) return -1;
    if (std::abs(pointerY - downY) < 20 || pointerY < 0 || pointerY >= picture.height) return -1;
    const int32_t bias = pointerY < downY ? 20 : -20;
    const int32_t count = objects ? objects->Count() : 0;
    const int32_t row = (GetScrollPosition() + pointerY + bias) / kRowHeight;
    return row >= 0 && row < count ? count - row - 1 : -1;
}

void CMangaViewObject::DrawObjectList(const TObjectArray& objects, bool shiftHeld) {
    const int32_t w = picture.width;
    const int32_t count = objects.Count();
    const int32_t current = objects.GetCurrentIndex();
    const int32_t under = HitTest(&objects);
    const int32_t target = GetDropTarget(&objects);
    const bool valid = target != -1 && target != current;
    // The red tint in the visibility column previews a press: mode 1 marks the row under the
    // pointer, mode 2, with Shift held, marks the other rows, which are the ones MouseDown would
    // flip.
    const int32_t eyeMode = pointerX >= 0 && pointerX < kEyeWidth ? (shiftHeld ? 2 : 1) : 0;
    const int32_t s = GetScrollPosition();
    CImageView row(w, kRowHeight);
    CImage32 dragImage;
    for (int32_t i = 0; i < count; ++i) {
        // The last object is the topmost, so it takes the first row: of 5 objects, row 0 shows
        // index 4.
        const int32_t index = count - 1 - i;
        const CMangaVector* o = objects.Get(index);
        const int32_t rowTop = kRowHeight * i - s;
        if (!o || !picture.RectIntersects(0, rowTop, w, kRowHeight)) continue;
        row.FillRect(0, 0, w, kRowHeight, kWhite);
        // The tints add up, so a row that is both selected and current comes out a stronger blue
        // than one that is only selected.
        if (objects.IsSelected(index)) row.BlendRect(20, 0, w, kRowHeight, kBlue, 32);
        if (index == current) row.BlendRect(20, 0, w, kRowHeight, kBlue, 18);
        if (index == hover && dragSource < 0 && eyeMode == 0) row.BlendRect(20, 0, w, kRowHeight, kRed, 12);
        row.DrawRectOutline(0, 0, 20, 40, kBlack, 128);
        if (o->prop.visible) {
            Dab(row, 10, 20, 5.0, kBlack, 64);
            Dab(row, 10, 20, 2.5, kWhite, 96);
        }
        if ((eyeMode == 1 && index == under) || (eyeMode == 2 && index != under))
            row.BlendRect(0, 0, 20, 40, kRed, 12);
        // A 32-bit thumbnail goes over a checkerboard so its transparent parts show; otherwise the
        // mask is painted in the object's own colour. Both are centred on x 42, y 20, so a
        // 32-pixel-wide one starts at x 26.
        if (o->GetThumbnailDepth() == 32 && o->thumbnail.pixels) {
            const int32_t tw = o->thumbnail.width, th = o->thumbnail.height;
            const int32_t tx = 42 - tw / 2, ty = 20 - th / 2;
            row.FillCheckerOffset(kWhite, 0xFFE0E0E0, 8, tx, ty);
            TBltInfo32 blt;
            blt.mode = 12;
            row.BltImage(blt, tx, ty, o->thumbnail);
            row.DrawRectOutline(tx, ty, tw, th, kBlack, 128);
        } else if (o->thumbnailMask.pixels) {
            const int32_t tw = o->thumbnailMask.width, th = o->thumbnailMask.height;
            const int32_t tx = 42 - tw / 2, ty = 20 - th / 2;
            TBltInfo32 blt;
            blt.mode = 4;
            blt.color = o->prop.color;
            BltImage8ToImage32(blt, &row, tx, ty, &o->thumbnailMask);
            row.DrawRectOutline(tx, ty, tw, th, kBlack, 128);
        }
        int32_t icon = -1;
        const std::string line = ObjectKindLine(*o, &icon);
        if (icon >= 0 && icons[icon] && icons[icon]->pixels) {
            TBltInfo32 blt;
            row.BltImage(blt, 72, 4, *icons[icon]);
        }
        DrawTextAt(row, line, 87, 4, 10, false);
        DrawTextAt(row, o->GetName(), 72, 20, 12, index == current);
        row.DrawRectOutline(0, 0, w, 40, kBlack, 255);
        TBltInfo32 blt;
        if (index == dragSource && valid) {
            dragImage = row;
            blt.mode = 4;
            blt.opacity = 64;
        }
        // Tested after the drag, so a row that is both dragged and marked as cut is drawn with
        // opacity 196, not 64.
        if (o->prop.cutMark) {
            blt.mode = 4;
            blt.opacity = 196;
        }
        int32_t shift = 0;
        // The rows from source to target slide 10 pixels to open a gap at the target. Dragging
        // index 1 to 3 moves rows 1, 2 and 3 down, since higher indexes lie higher on screen;
        // dragging 3 to 1 moves the same rows up.
        if (valid && dragSource >= 0) {
            if (dragSource < target && dragSource <= index && index <= target) shift = 10;
            if (target < dragSource && target <= index && index <= dragSource) shift = -10;
        }
        const int8_t kind = o->prop.kind;
        if (kind != TMangaVectorProp::kImage && kind != TMangaVectorProp::kComicPage &&
            kind != TMangaVectorProp::kScene3D) {
            // The edge colour's swatch lies 3 pixels up and left and is drawn first, so the text
            // colour's swatch overlaps it.
            if (kind == TMangaVectorProp::kText && o->text.edgePixel != 0) {
                row.FillRect(w - 17, 23, 10, 10, kGrey);
                row.FillRect(w - 16, 24, 8, 8, o->text.edgeColor);
            }
            row.FillRect(w - 14, 26, 10, 10, kGrey);
            row.FillRect(w - 13, 27, 8, 8, o->prop.color);
        }
        picture.BltImage(blt, 0, rowTop + shift, row);
    }
    // Painted after the loop so that it floats over every row. The copy has no pixels if the
    // dragged row was skipped as out of view.
    if (dragSource >= 0 && valid && dragImage.pixels) {
        TBltInfo32 blt;
        picture.BltImage(blt, pointerX - downX + 50, pointerY - 20, dragImage);
    }
}

void CMangaViewObject::DrawPanelFrame(int32_t row) {
    const int32_t w = picture.width;
    picture.DrawRectOutline(0, kPanelRowHeight * row, w, kPanelRowHeight, kRed, 96);
    picture.DrawRectOutline(1, kPanelRowHeight * row + 1, w - 2, kPanelRowHeight - 2, kRed, 96);
}

// Type 2 with 60 lines reads "Halftone / XLine (60L)". Type 0 and anything above 3 read as none,
// which also keeps the table index in range.
std::string CMangaViewObject::HalftoneCaption(const CMangaLayer& layer) {
    static const char* const kTypes[] = {" / Circle (", " / XLine (", " / YLine ("};
    const uint8_t type = layer.prop.halftoneType;
    if (type >= 1 && type <= 3) return std::string("Halftone") + kTypes[type - 1] + std::to_string(layer.prop.halftoneLine) + "L)";
    return "Halftone / None";
}

std::string CMangaViewObject::DitherCaption(const CDither& dither) {
    std::string caption = GetMessageText(115);
    if (dither.GetStyle() == CDither::kHalftone) caption += " (" + std::to_string(dither.GetLines()) + "L)";
    return caption;
}

// The first panel row is the binarisation ramp for a 1-bit layer and a histogram otherwise; the
// second is the halftone ramp for an 8-bit layer and the RGB histogram for a 32-bit one. The 1-bit
// and 8-bit branches return early, so each draws its own hover frame.
void CMangaViewObject::DrawLayerInfo(const CMangaLayer& layer, const CDither& dither) {
    const int32_t w = picture.width;
    const int32_t row = kPanelRowHeight;
    picture.FillRect(0, 0, w, row, kWhite);
    if (layer.kind == CMangaLayer::kKind32) picture.BlendRect(0, row, w, row, kWhite, 255);
    CImageView work(std::max(1, w - 2), row - 2);
    CImageView histogram(256, row);
    if (layer.kind == CMangaLayer::kKind1) {
        work.Fill(kWhite);
        DrawTextAt(work, DitherCaption(dither), 5, 5, 12, false);
        CImage32 ramp;
        if (ramp.Resize(std::max(1, work.width - 8), 40)) {
            ramp.Fill(kWhite);
            for (int32_t x = 0; x < work.width; ++x) {
                // The level rises from left to right and is truncated: x 100 of 200 gives 127.
                const uint8_t level = uint8_t(double(x) / work.width * 255.0);
                for (int32_t y = 0; y < work.height; ++y)
                    if (dither.Threshold(x, y, level)) ramp.SetPixel(x, y, kBlack);
            }
            ramp.DrawRectOutline(0, 0, ramp.width, 40, kBlack, 128);
            work.CopyFrom(4, 24, ramp);
        }
        picture.CopyFrom(0, 0, work);
        if (panelHover1 == 0) DrawPanelFrame(0);
        return;
    }
    const std::vector<uint32_t> none;
    // The written reference return type avoids copying the bins, and none is declared outside the
    // lambda so that a reference to it stays valid.
    auto bins = [&](int32_t i) -> const std::vector<uint32_t>& { return i < 4 ? layer.histograms[i] : none; };
    // Drawn 256 columns wide for levels 0 to 255, then stretched to the panel's width.
    DrawHistogram(bins(0), &histogram, 1.0, 0xFFA0A0A0u, 0, 255);
    work.StretchCopy(histogram);
    picture.CopyFrom(1, 1, work);
    if (layer.kind == CMangaLayer::kKind8) {
        picture.DrawLine(w / 2, 0, w / 2, 35, kBlue, 32);
        picture.DrawRectOutline(0, 0, w, row, kBlack, 128);
        DrawTextAt(picture, "Histogram", 3, 3, 11, false);
        if (panelHover8 == 0) DrawPanelFrame(0);
        DrawHalftoneRamp(&picture, 0, row, w, row, &layer);
        // Lightens the strip behind the caption, which would otherwise be hard to read over the
        // screen's pattern.
        if (layer.prop.halftoneType != 0) picture.BlendRect(0, row, w, 16, kWhite, 220);
        DrawTextAt(picture, HalftoneCaption(layer), 3, row + 3, 11, false);
        picture.DrawRectOutline(0, row, w, row, kBlack, 128);
        if (panelHover8 == 1) DrawPanelFrame(1);
        return;
    }
    DrawHistogramRGB(bins(1), bins(2), bins(3), &histogram, 1.0, 0, 255);
    work.StretchCopy(histogram);
    picture.CopyFrom(1, row + 1, work);
    picture.DrawLine(w / 2, 0, w / 2, 35, kBlue, 32);
    picture.DrawLine(w / 2, row, w / 2, row + 35, kBlue, 32);
    picture.DrawRectOutline(0, 0, w, row, kBlack, 128);
    picture.DrawRectOutline(0, row, w, row, kBlack, 128);
    DrawTextAt(picture, "Histogram", 3, 3, 11, false);
    DrawTextAt(picture, "Histogram (RGB)", 3, row + 3, 11, false, kWhite);
    if (panelHover32 == 0 || panelHover32 == 1) DrawPanelFrame(panelHover32);
}

uint32_t CMangaViewObject::MouseDown(platform::HWND window, CMangaView* view, int32_t x, int32_t y,
                                     platform::TShiftState shift) {
    downX = x;
    downY = y;
    buttonDown = true;
    // The press after a double click is dropped here, before it can select an object or start a
    // drag. Only the press position has been stored by then.
    if (swallowNextPress) {
        swallowNextPress = false;
        buttonDown = false;
        return 0;
    }
    TObjectArray* objects = VectorObjectsOf(view);
    if (!objects) return 0;
    CMangaEngine* doc = DocumentOf(view);
    CMangaLayer* layer = doc->GetActiveLayer();
    pointerX = x;
    pointerY = y;
    const int32_t index = HitTest(objects);
    if (index < 0) {
        Draw(window, view);
        return 0;
    }
    uint32_t flags = 0;
    if (x < kEyeWidth) {
        // Shift flips each other object from its own state, so a mixed list stays mixed; it does
        // not hide them all.
        if (shift & platform::ssShift) {
            for (int32_t i = 0; i < objects->Count(); ++i)
                if (i != index) objects->Get(i)->prop.visible = !objects->Get(i)->prop.visible;
        } else {
            objects->Get(index)->prop.visible = !objects->Get(index)->prop.visible;
        }
        CWaitCursorScope wait;
        // The layer's image is rebuilt before the view caches and the canvas, so that those are
        // refreshed with the new visibility.
        layer->UpdateVectorImage();
        if (view) view->RefreshLayerCaches(false, -1);
        doc->InvalidateCanvas();
        doc->SetModified();
        flags = kEventNaviRedraw | kEventCanvasRedraw;
    } else {
        // Ctrl is tested first, so Ctrl+Shift toggles. Neither modifier starts a drag.
        if (shift & platform::ssCtrl) {
            ToggleObjectSelection(objects, index);
        } else if (shift & platform::ssShift) {
            SelectObjectRange(objects, index, true);
        } else {
            // Pressing the current object leaves the selection alone unless several are selected;
            // then it shrinks to the pressed one.
            if (objects->GetCurrentIndex() != index || objects->CountSelected() > 1) {
                objects->DeselectAll();
                SelectSingleVector(objects, index);
            }
            // A locked layer still lets its objects be selected, but not reordered; MouseUp checks
            // the lock again.
            if (!layer->prop.locked) {
                dragSource = index;
                dragging = true;
            }
            flags |= kEventFillerLayout;
        }
        flags |= kEventCanvasRedraw;
    }
    Draw(window, view);
    return flags;
}

// All hover marks are cleared first, so those of another layer kind cannot linger. Bands are 70
// pixels high: y 69 is band 0, y 70 is band 1, and a 1-bit layer has band 0 only. The repaint also
// moves the floating row during a drag.
uint32_t CMangaViewObject::MouseMove(platform::HWND window, CMangaView* view, int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    hover = panelHover32 = panelHover8 = panelHover1 = -1;
    CMangaEngine* doc = DocumentOf(view);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (layer) {
        if (layer->IsVector()) hover = HitTest(&layer->objects);
        if (x >= 0 && x < picture.width) {
            const int32_t band = y >= 0 && y < kPanelRowHeight ? 0 : y >= kPanelRowHeight && y < 2 * kPanelRowHeight ? 1 : -1;
            if (layer->kind == CMangaLayer::kKind32) panelHover32 = band;
            if (layer->kind == CMangaLayer::kKind8) panelHover8 = band;
            if (layer->kind == CMangaLayer::kKind1) panelHover1 = band == 0 ? 0 : -1;
        }
    }
    Draw(window, view);
    return 0;
}

// The release coordinates are ignored: the drop target comes from the position stored by the last
// press or move.
uint32_t CMangaViewObject::MouseUp(platform::HWND window, CMangaView* view, CMangaUndo* undo, int32_t, int32_t) {
    buttonDown = false;
    TObjectArray* objects = VectorObjectsOf(view);
    uint32_t flags = 0;
    if (objects) {
        CMangaEngine* doc = DocumentOf(view);
        const int32_t target = GetDropTarget(objects);
        if (target != -1 && dragSource >= 0 && dragSource != target &&
            !doc->GetActiveLayer()->prop.locked) {
            // The undo step is recorded while the array still has its old order.
            if (undo) undo->PushVectorObjectMove(doc->GetActiveLayerIndex(), target, dragSource, "Vector (Insert)");
            objects->MoveItem(target, dragSource);
            doc->SetModified();
            // Cleared before Draw, so the repaint shows neither the gap nor the floating row.
            dragSource = -1;
            dragging = false;
            Draw(window, view);
            if (view) view->RefreshViewCaches(true, 0, -1);
            flags = kEventNaviLayout | kEventObjectLayout | kEventCanvasRedraw | kEventLayerLayout;
        }
    }
    // Every release ends a drag, whatever it found.
    dragSource = -1;
    dragging = false;
    return flags;
}

// Answers the object under the last stored pointer position, or -1 when there is none or the click
// was in the visibility column. There the inner MouseDown uses up the flag just set and returns at
// once, so the next press toggles visibility as usual; elsewhere the next press is swallowed.
int32_t CMangaViewObject::DoubleClick(platform::HWND window, CMangaView* view) {
    swallowNextPress = true;
    if (pointerX < kEyeWidth) {
        MouseDown(window, view, pointerX, pointerY, 0);
        return -1;
    }
    TObjectArray* objects = VectorObjectsOf(view);
    return objects ? HitTest(objects) : -1;
}

}  // namespace tavu
