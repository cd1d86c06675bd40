/*
 * Paints the layer list into an off-screen picture and turns pointer events on it into selection,
 * visibility painting, drag reordering and requests for the caller. MouseMove stores the pointer
 * position that hit testing, drawing and MouseUp rely on, so it has to run before MouseDown, whose
 * own y is kept only as the start of a drag. The press sets up a drag or a visibility stroke,
 * later moves continue it, and MouseUp ends it. Rows run from the highest layer index at the top
 * down to 0. The handlers return event flags that tell the caller what else to refresh.
 */
#include "panels/layers/layer_list_view.h"

#include <algorithm>
#include <cstdlib>

#include "commands/layer_commands.h"
#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/opaque_colors.h"
#include "image/round_dab.h"
#include "image/tile_blit.h"
#include "panels/layers/view_document.h"
#include "platform/forms_scroll_bar.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "support/text_render.h"
#include "view/manga_view.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr int32_t kRow = CMangaViewLayer::kRowHeight;
constexpr int32_t kEye = 20;
// Rows are split here: above this height the left column is the eye, from it downwards the link
// pin.
constexpr int32_t kLinkTop = 38;
constexpr int32_t kVirtualKeyAlt = 0x12;

// A view without a document counts as zero rows, so HitTestRow then gives -1 and callers need no
// separate check.
int32_t CountOf(CMangaView* view) {
    CMangaEngine* doc = DocumentOf(view);
    return doc ? doc->GetLayerCount() : 0;
}

// Clipped and mask layers are drawn shifted right by the width of the eye column, and their eye
// moves with them. Hit tests on the eye must subtract this value from x.
int32_t IndentOf(const CMangaLayer& layer) { return layer.prop.clipping || layer.prop.masking ? kEye : 0; }

void Blit(CImage32& target, int32_t x, int32_t y, const CImage32& source, int8_t mode, uint8_t opacity,
          uint32_t key = 0) {
    TBltInfo32 info;
    info.mode = mode;
    info.opacity = opacity;
    info.keyColor = key;
    target.BltImage(info, x, y, source);
}

void DrawLine(CImageView& image, const std::string& text, int32_t x, int32_t y, int32_t height, bool bold,
              uint32_t colour) {
    if (!image.MemoryDC() || text.empty()) return;
    CTextRender render;
    render.SetHeight(height);
    render.SetBold(bold);
    render.SetColors(colour, kWhite);
    NRECT bounds{0, 0, 0, 0};
    render.DrawText(image.MemoryDC(), text, x, y, bounds, true);
}

}  // namespace

bool IsShiftHeld() { return IsKeyDown(kVirtualKeyShift); }
bool IsCtrlHeld() { return IsKeyDown(kVirtualKeyControl); }
bool IsAltHeld() { return IsKeyDown(kVirtualKeyAlt); }
// The combined tests also demand that the other modifiers are up, so at most one of these four is
// true for a given key state and the branches of MouseDown do not overlap.
bool IsShiftOnly() { return IsShiftHeld() && !IsAltHeld() && !IsCtrlHeld(); }
bool IsAltShift() { return IsAltHeld() && IsShiftHeld() && !IsCtrlHeld(); }
bool IsAltOnly() { return IsAltHeld() && !IsCtrlHeld() && !IsShiftHeld(); }
bool IsNoModifier() { return !IsAltHeld() && !IsCtrlHeld() && !IsShiftHeld(); }

// An 8-bit layer with a halftone of 85 lines and alpha 128 gives "8bpp (85L)", the blend mode's
// text and "50%". A mask puts its depth in "Mask(...)" and leaves the mode out.
std::string LayerKindLine(const CMangaLayer& layer) {
    static const char* const kKinds[] = {"1bpp", "8bpp", "32bpp", "Vector"};
    const char* kind = kKinds[std::min<int>(layer.kind, 3)];
    std::string line = layer.prop.masking ? std::string("Mask(") + kind + ")" : std::string(kind);
    if (layer.kind == CMangaLayer::kKind8 && layer.prop.halftoneType != 0)
        line += " (" + IntToString(layer.prop.halftoneLine) + "L)";
    if (!layer.prop.masking) {
        static const uint8_t kModeTexts[] = {83, 85, 84, 86};
        // Masking with 3 keeps the index inside the four entries whatever value the mode holds.
        line += " " + GetMessageText(kModeTexts[layer.prop.mode & 3]) + " ";
    } else {
        line += " ";
    }
    // Integer division rounds down: alpha 255 gives 100, 128 gives 50 and 254 gives 99, so 100%
    // appears only at full alpha.
    return line + IntToString(layer.prop.alpha * 100 / 255) + "% ";
}

std::string LayerNameLine(const CMangaLayer& layer) {
    if (layer.IsVector()) return layer.prop.name + " [" + IntToString(layer.objects.Count()) + "obj]";
    int64_t bytes = 0;
    switch (layer.kind) {
        case CMangaLayer::kKind1: bytes = layer.tiles1.CountTiles() * CMangaLayer::kTileBytes1; break;
        case CMangaLayer::kKind8: bytes = layer.tiles8.CountTiles() * CMangaLayer::kTileBytes8; break;
        default: bytes = layer.tiles32.CountTiles() * CMangaLayer::kTileBytes32; break;
    }
    // Counts the tiles the layer holds, not its nominal area. The remainder is dropped, so less
    // than 1024 bytes shows as 0KB.
    return layer.prop.name + " [" + IntToString(int32_t(bytes / 1024)) + "KB]";
}

CMangaViewLayer::CMangaViewLayer() = default;
CMangaViewLayer::~CMangaViewLayer() = default;

// The offset only places the finished picture in the window. Pointer coordinates are compared with
// the picture directly, so callers must pass them relative to its top, not the window's.
void CMangaViewLayer::SetScrollBar(platform::TScrollBar* bar, int32_t topOffset) {
    scrollBar = bar;
    top = topOffset;
}

int32_t CMangaViewLayer::SetKindIcon(const CImage32* image, int32_t slot) {
    if (slot >= 0 && slot < 6) kindIcons[slot] = image;
    return slot;
}

void CMangaViewLayer::SetLinkIcon(const CImage32* image, int32_t slot) {
    if (slot == 0 || slot == 1) linkIcons[slot] = image;
}

int32_t CMangaViewLayer::GetScrollPosition() const { return scrollBar ? scrollBar->Position() : 0; }

void CMangaViewLayer::Resize(platform::HWND, CMangaView* view, int32_t width, int32_t height) {
    // The picture never shrinks below 1 x 1, even when the window reports no area. The scroll
    // range is set from the new height and the current layer count before the position is clamped
    // to it.
    picture.Resize(std::max(1, width), std::max(1, height));
    if (!scrollBar) return;
    SetScrollBarRange(scrollBar, CountOf(view), kRow, picture.height);
    ClampScrollBarPosition(scrollBar);
}

// Returns the layer index under the pointer, or -1. With three layers and no scrolling, the first
// row gives 3 - 0 - 1 = 2. yInRow is also written below the last row, but stays untouched when the
// pointer is outside the picture, so callers initialise it.
int32_t CMangaViewLayer::HitTestRow(CMangaView* view, int32_t* yInRow) const {
    if (pointerY < 0 || pointerY >= picture.height) return -1;
    const int32_t p = GetScrollPosition() + pointerY;
    if (yInRow) *yInRow = p % kRow;
    const int32_t row = p / kRow;
    const int32_t count = CountOf(view);
    return row >= 0 && row < count ? count - row - 1 : -1;
}

// Gives the layer whose place a drag would take, or -1 while the pointer is on the dragged row,
// outside the picture or within 24 pixels of the press. It can name a layer when nothing is being
// dragged, so callers test dragSource too.
int32_t CMangaViewLayer::GetDropTarget(CMangaView* view) const {
    if (HitTest(view) == dragSource) return -1;
    if (std::abs(pointerY - downY) <= 24) return -1;
    if (pointerY < 0 || pointerY >= picture.height) return -1;
    int32_t p = GetScrollPosition() + pointerY;
    // The half-row offset makes a row the target only once the pointer has passed its middle, from
    // below when moving up and from above when moving down.
    if (pointerY < downY) p += kRow / 2;
    if (pointerY > downY) p -= kRow / 2;
    const int32_t row = p / kRow;
    const int32_t count = CountOf(view);
    // Tests p rather than row, because division rounds towards zero and a slightly negative p
    // would pass for row 0.
    return p >= 0 && row < count ? count - row - 1 : -1;
}

// Three results: -1 for no row, 0 on the left part, 1 beyond it. As -1 also counts as true,
// compare with 1.
int32_t CMangaViewLayer::IsPointerPastEye(CMangaView* view) const {
    const int32_t index = HitTest(view);
    if (index < 0) return -1;
    const CMangaLayer* layer = DocumentOf(view)->GetLayerAt(index);
    return pointerX >= (layer->prop.clipping ? 40 : kEye) ? 1 : 0;
}

void CMangaViewLayer::Draw(platform::HWND window, CMangaView* view) {
    picture.Fill(0xFF808080);
    CMangaEngine* doc = DocumentOf(view);
    const int32_t count = doc ? doc->GetLayerCount() : 0;
    int32_t yInRow = 0;
    const int32_t under = HitTestRow(view, &yInRow);
    const int32_t target = GetDropTarget(view);
    const int32_t active = doc ? doc->GetActiveLayerIndex() : -1;
    // A plain press makes the layer active before the drag starts, so a target equal to the active
    // layer means no move.
    const bool valid = count > 0 && target != -1 && target != active;
    int32_t eyeMode = 0;
    if (hover != -1 && doc) {
        if (const CMangaLayer* h = doc->GetLayerAt(hover)) {
            const int32_t d = IndentOf(*h);
            // Mode 1 previews toggling the layer under the pointer, mode 2 the Shift press that
            // toggles all the others. Outside the eye column it stays 0.
            if (pointerX >= d && pointerX < d + kEye) eyeMode = IsShiftHeld() ? 2 : 1;
        }
    }
    const int32_t w = picture.width;
    CImageView row(w, kRow);
    CImageView drag(w, kRow);
    const int32_t s = GetScrollPosition();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = count - 1 - i;
        const CMangaLayer* layer = doc->GetLayerAt(index);
        const int32_t rowTop = kRow * i - s;
        if (rowTop + kRow <= 0 || rowTop >= picture.height || IndentOf(*layer) >= w) continue;
        DrawRow(doc, index, rowTop, under, yInRow, eyeMode, target, valid, row, drag);
    }
    // Drawn after the rows so that it floats above them. A press at x 30 with the pointer now at
    // 40, 100 puts the copy at 60, 75.
    if (dragSource != -1 && valid) picture.CopyFrom(pointerX - downX + 50, pointerY - 25, drag);
    if (window) picture.DrawToWindowAt(window, 0, top);
}

// Composes the row at x 0 in a scratch image shared by all rows, then puts it into the picture at
// its indent. Filling it white first removes the previous row.
void CMangaViewLayer::DrawRow(CMangaEngine* doc, int32_t index, int32_t rowTop, int32_t under, int32_t yInRow,
                              int32_t eyeMode, int32_t target, bool valid, CImageView& row, CImageView& drag) {
    const CMangaLayer& layer = *doc->GetLayerAt(index);
    const TMangaLayerProp& p = layer.prop;
    const int32_t w = row.width;
    const int32_t d = IndentOf(layer);
    const int32_t active = doc->GetActiveLayerIndex();
    const CMangaLayer* activeLayer = doc->GetActiveLayer();
    const int32_t activeGroup = activeLayer ? activeLayer->group : -1;
    const int32_t thumb = doc->system ? doc->system->GetLayerThumbSize() : 50;

    row.Fill(kWhite);
    if (index == active) row.BlendRect(kEye, 0, w, kRow, activeGroup != -1 ? 0xFF00E000 : 0xFF0000FF, 48);
    if (index == hover && dragSource == -1 && eyeMode == 0) row.BlendRect(kEye, 0, w, kRow, 0xFFFF0000, 12);
    if (doc->HasVisibleClippedLayers(index)) row.BlendRect(kEye, 44, w, 6, 0xFF00FF00, 64);
    if (p.visible) {
        TDabParam dab;
        dab.color = kBlack;
        dab.opacity = 64;
        row.DrawRoundDab(10, 23, 5.0, &dab);
        dab.color = kWhite;
        dab.opacity = 96;
        row.DrawRoundDab(10, 23, 2.5, &dab);
    }
    // Group -1 means no group. The pin is closed for layers in the active layer's group, including
    // the active layer itself.
    const bool linked = activeGroup != -1 && layer.group == activeGroup;
    if (const CImage32* link = linkIcons[linked ? 0 : 1]) row.CopyFrom(0, kLinkTop, *link);
    row.DrawRectOutline(0, 0, kEye, kRow, kBlack, 128);
    if (yInRow < kLinkTop) {
        if ((eyeMode == 1 && index == under) || (eyeMode == 2 && index != under))
            row.BlendRect(0, 0, kEye, kLinkTop, 0xFFFF0000, 12);
    } else if (eyeMode == 1 && index == under && under != active) {
        row.BlendRect(0, kLinkTop, kEye, kRow - kLinkTop, 0xFFFF0000, 24);
    }
    // Thumbnail over a checkerboard.
    const int32_t tw = layer.thumb32.width, th = layer.thumb32.height;
    // Centres the thumbnail in a square that starts at x 22: with size 50, a 30 x 40 thumbnail
    // lands at 32, 5. The size comes from thumb32 even when thumb8 is painted below, so both must
    // have the same dimensions.
    const int32_t tx = thumb / 2 - tw / 2 + 22, ty = thumb / 2 - th / 2;
    if (tw > 0 && th > 0) {
        row.FillCheckerRect(tx, ty, tw, th, kWhite, 0xFFE0E0E0, 8, 0, 0);
        if (layer.kind <= CMangaLayer::kKind8) {
            TBltInfo32 info;
            info.mode = 12;
            info.color = p.color;
            BltImage8ToImage32(info, &row, tx, ty, &layer.thumb8);
        } else {
            Blit(row, tx, ty, layer.thumb32, 12, 255);
        }
        row.DrawRectOutline(tx, ty, tw, th, kBlack, 128);
    }
    int32_t icon = layer.kind == CMangaLayer::kKind32 ? 0 : layer.kind == CMangaLayer::kKind8 ? 1
                 : layer.kind == CMangaLayer::kKind1 ? 2 : 3;
    // A mask shows its mask icon in place of the one for its depth.
    if (p.masking) icon = p.maskingType == 1 ? 5 : 4;
    if (const CImage32* k = kindIcons[icon]) row.CopyFrom(78, 5, *k);
    const uint32_t textColour = d ? 0xFFA0A0A0 : kBlack;
    DrawLine(row, LayerKindLine(layer), 94, 5, 12, false, textColour);
    DrawLine(row, LayerNameLine(layer), thumb + 28, 24, 14, index == active, textColour);
    // The row lands d pixels to the right, so narrowing the frame by d keeps its right edge inside
    // the picture.
    row.DrawRectOutline(0, 0, w - d, kRow, kBlack, 255);

    int8_t mode = 0;
    uint8_t opacity = 255;
    if (index == dragSource && valid) {
        // The floating copy is taken here, before the colour swatch and the draft and lock marks
        // are added. The row itself then stays in the list only faintly.
        drag.CopyFrom(0, 0, row);
        mode = 4;
        opacity = 64;
    }
    int32_t shift = 0;
    if (valid && dragSource != -1) {
        // Opens a gap by moving the rows between source and target 10 pixels. Indices grow
        // upwards, so dragging layer 1 to 3 pushes layers 1 to 3 down, and the opposite drag
        // pushes its rows up.
        if (dragSource < target && index >= dragSource && index <= target) shift = 10;
        if (target < dragSource && index >= target && index <= dragSource) shift = -10;
    }
    if (layer.kind <= CMangaLayer::kKind8 && p.color != kBlack) {
        const int32_t x = w - 15 - d;
        row.BlendRect(x, 35, 12, 12, 0xFF808080, 255);
        row.BlendRect(x + 1, 36, 10, 10, p.color | kBlack, 255);
    }
    if (p.draft && draftIcon) row.CopyFrom(w - 15 - d, 4, *draftIcon);
    if (p.locked && lockIcon) Blit(row, 17, 16, *lockIcon, 5, 255, 0xFF0000FF);
    // The arrow lies in the strip left of the indented row, so it goes straight into the picture;
    // the row is copied from x 20 on and does not cover it.
    if (d && clipIcon) Blit(picture, 4, rowTop + 18, *clipIcon, 8, 255);
    if (mode == 0)
        picture.CopyFrom(d, rowTop + shift, row);
    else
        Blit(picture, d, rowTop + shift, row, mode, opacity);
}

// Clipping, masking and linking are not changed here: request receives the layer index with 0, 1
// or 2 and the caller carries it out. Selection and visibility take effect at once.
uint32_t CMangaViewLayer::MouseDown(platform::HWND window, CMangaView* view, int32_t x, int32_t y, int32_t button,
                                    TLayerRequest* request) {
    downX = x;
    downY = y;
    buttonDown = true;
    // Cleared before any early return, so the caller never acts on a request left from an earlier
    // press.
    if (request) *request = TLayerRequest();
    if (IsCtrlHeld()) return 0;
    if (swallowNextPress) {
        swallowNextPress = false;
        buttonDown = false;
        return 0;
    }
    uint32_t flags = 0;
    int32_t yInRow = 0;
    const int32_t index = HitTestRow(view, &yInRow);
    CMangaEngine* doc = DocumentOf(view);
    if (index != -1 && button == 0 && doc) {
        CMangaLayer* layer = doc->GetLayerAt(index);
        if (IsAltOnly() && CanToggleClipping(doc, index)) {
            if (request) *request = {index, 0};
            flags |= kEventNaviLayout;
        }
        if (IsAltShift() && CanToggleMasking(doc, index)) {
            if (request) *request = {index, 1};
            flags |= kEventNaviLayout;
        }
        // On a clipped layer x 30 gives 10, which is on the eye, while x 10 gives -10 and counts
        // as the row. Alt takes this branch anywhere, so it never toggles visibility.
        const int32_t ex = x - IndentOf(*layer);
        if (ex < 0 || ex >= kEye || IsAltHeld()) {
            if (IsShiftOnly()) {
                if (request) *request = {index, 2};
                flags |= kEventLayerList | kEventNaviLayout | kEventObjectLayout;
            } else if (IsNoModifier()) {
                if (index != doc->GetActiveLayerIndex()) {
                    CWaitCursorScope wait;
                    doc->SetActiveLayer(index);
                    flags |= kEventLayerList | kEventObjectLayout;
                }
                // Set even when the layer was already active, so that it can be dragged as well.
                dragSource = index;
                dragging = true;
            }
            flags |= kEventCanvasRedraw;
        } else {
            if (yInRow >= kLinkTop) {
                if (request) *request = {index, 2};
                return kEventLayerList | kEventNaviLayout | kEventObjectLayout;
            }
            if (IsShiftHeld()) {
                for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
                    if (i != index) doc->GetLayerAt(i)->prop.visible = !doc->GetLayerAt(i)->prop.visible;
                CWaitCursorScope wait;
                view->RefreshLayerCaches(false, -1);
            } else {
                const int32_t n = doc->GetLayerCount();
                // The snapshot lets MouseMove set each layer crossed to the opposite of its state
                // at the press. The pressed layer is marked as done, or the next move over it
                // would handle it again.
                visibilityAtStart.assign(n, false);
                painted.assign(n, false);
                for (int32_t i = 0; i < n; ++i) visibilityAtStart[i] = doc->GetLayerAt(i)->prop.visible;
                painted[index] = true;
                paintingVisibility = true;
                layer->prop.visible = !layer->prop.visible;
                if (layer->IsVector()) {
                    CWaitCursorScope wait;
                    view->RefreshLayerCaches(false, -1);
                }
            }
            // Visibility is saved with the document, so a change asks at close.
            doc->InvalidateCanvas();
            doc->modified = true;
            flags |= kEventNaviLayout | kEventCanvasRedraw;
        }
    }
    Draw(window, view);
    return flags;
}

// Continues a visibility stroke, changing each layer at most once per press however often the
// pointer returns. The size test covers layers added since the press. The modified flag needs no
// setting here, as the press that began the stroke set it.
uint32_t CMangaViewLayer::MouseMove(CMangaView* view, int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    hover = HitTest(view);
    CMangaEngine* doc = DocumentOf(view);
    if (paintingVisibility && hover != -1 && doc && size_t(hover) < painted.size() && !painted[hover]) {
        doc->GetLayerAt(hover)->prop.visible = !visibilityAtStart[hover];
        painted[hover] = true;
        doc->InvalidateCanvas();
        return kEventNaviLayout | kEventCanvasRedraw;
    }
    return 0;
}

uint32_t CMangaViewLayer::MouseUp(platform::HWND window, CMangaView* view, CMangaUndo* undo, int32_t, int32_t,
                                  int32_t) {
    uint32_t flags = 0;
    // Read before dragSource is cleared, since the result depends on it. Clearing it ahead of Draw
    // removes the floating copy and the gap from the repainted list.
    const int32_t target = GetDropTarget(view);
    if (target != -1) {
        if (dragSource != -1 && dragSource != target) flags = MoveLayerCommand(DocumentOf(view), undo, dragSource, target);
        dragSource = -1;
        Draw(window, view);
    }
    dragSource = -1;
    dragging = false;
    buttonDown = false;
    paintingVisibility = false;
    return flags;
}

int32_t CMangaViewLayer::DoubleClick(platform::HWND window, CMangaView* view) {
    swallowNextPress = true;
    if (pointerX < 40 || IsAltHeld()) {
        TLayerRequest scratch;
        // This call uses up the flag just set and returns before toggling anything, so the next
        // press on the eye or pin counts as usual; with Ctrl held the flag stays. Elsewhere the
        // flag remains and the next press is ignored.
        MouseDown(window, view, pointerX, pointerY, 0, &scratch);
        return -1;
    }
    return HitTest(view);
}

}  // namespace tavu
