/*
 * Shows the objects of a 3D scene as a scrolling list with the last object in the top row, and
 * turns mouse input into selection, visibility switches and drag reordering. MouseMove stores the
 * pointer relative to the panel; HitRow and DropRow read that stored position, so a press or
 * release acts on the row of the latest MouseMove. MouseDown sets dragSource, Draw previews the
 * move from it, and MouseUp carries the move out and clears it. Drawing goes into panelImage first
 * and reaches the window only at the end of Draw.
 */
#include "panels/scene3d_editor/view_list3d.h"

#include <cstdlib>

#include "image/blt_info.h"
#include "image/round_dab.h"
#include "platform/forms_scroll_bar.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"
#include "support/key_down.h"
#include "support/number_text.h"
#include "support/text_render.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

std::string Size(double v) { return RealToShortString(v, 2); }

// The icon slot of an object type; -1 for none.
int32_t IconSlot(int8_t type) {
    switch (type) {
        case CObject3D::kCamera:
            return 0;
        case CObject3D::kBox:
            return 1;
        case CObject3D::kPlane:
            return 2;
        case CObject3D::kRoof:
            return 3;
        case CObject3D::kStairway:
            return 4;
        case CObject3D::kMesh:
            return 5;
        default:
            return -1;
    }
}

// The centre is fixed in the mark column, so two calls with different radii give concentric dots.
// Opacity is narrowed to 8 bits and must stay within 0 to 255.
void DrawDab(CImage32& image, double radius, uint32_t colour, int32_t opacity) {
    TDabParam dab;
    dab.color = colour;
    dab.opacity = uint8_t(opacity);
    image.DrawRoundDab(10, 20, radius, &dab);
}

}  // namespace

CMangaViewList3D::CMangaViewList3D() : panelImage(std::make_unique<CImageView>()) {}

CMangaViewList3D::~CMangaViewList3D() = default;

int32_t CMangaViewList3D::Count() const { return objects ? objects->Count() : 0; }

void CMangaViewList3D::SetScrollBar(platform::TScrollBar* bar, int32_t panelTop) {
    scrollBar = bar;
    top = panelTop;
}

// The pointer is kept and read at each DrawRow, so the image must outlive its use here. An index
// outside 0 to 5 stores nothing but is still returned.
int32_t CMangaViewList3D::SetIcon(CImage32* image, int32_t index) {
    if (index >= 0 && index < 6) icons[index] = image;
    return index;
}

int32_t CMangaViewList3D::GetScrollOffset() const { return scrollBar ? scrollBar->Position() : 0; }

void CMangaViewList3D::Resize(platform::HWND, int32_t width, int32_t height) {
    panelImage->Resize(width, height);
    if (scrollBar) {
        SetScrollBarRange(scrollBar, Count(), kRowHeight, height);
        // A shorter list or a taller panel can leave the old position beyond the new range, so
        // clamping comes after the range is set.
        ClampScrollBarPosition(scrollBar);
    }
}

int32_t CMangaViewList3D::HitRow() const {
    const int32_t y = mouseY;
    if (y < 0 || y >= panelImage->height) return -1;
    const int32_t row = (GetScrollOffset() + y) / kRowHeight;
    if (row < 0 || row >= Count()) return -1;
    // Rows run opposite to indices: with 4 objects, row 0 is index 3 and row 3 is index 0.
    return Count() - 1 - row;
}

int32_t CMangaViewList3D::DropRow() const {
    const int32_t y = mouseY;
    if (HitRow() == dragSource) return -1;
    // A pointer that has moved less than half a row since the press is still a click, so small
    // jitter never reorders.
    if (std::abs(y - downY) < kRowHeight / 2) return -1;
    if (y < 0 || y >= panelImage->height) return -1;
    int32_t d = GetScrollOffset() + y;
    // A row becomes the target once the pointer has passed its middle.
    if (downY > y) d += kRowHeight / 2;
    // Going down, a pointer 2.4 rows from the list's top gives 1.9 and so row 1; at 2.6 it gives
    // 2.1 and row 2.
    if (downY < y) d -= kRowHeight / 2;
    const int32_t row = d / kRowHeight;
    if (row < 0 || row >= Count()) return -1;
    return Count() - 1 - row;
}

int32_t CMangaViewList3D::MouseDown(platform::HWND window, int32_t x, int32_t y, int32_t button) {
    const int32_t px = x - left, py = y - top;
    downX = px;
    downY = py;
    buttonDown = true;
    if (px < 0) return 0;
    // The press that follows a double click is swallowed once, so it neither selects, toggles nor
    // starts a drag.
    if (doubleClickLatch) {
        doubleClickLatch = false;
        buttonDown = false;
        return 0;
    }
    const int32_t index = HitRow();
    // HitRow gives -1 when there is no list, which also guards the use of objects below.
    if (index != -1 && button == 0) {
        CObject3D* object = objects->objects.Get(index);
        if (px >= kMarkColumn) {
            if (index != objects->objects.GetCurrentIndex()) {
                CWaitCursorScope wait;
                objects->objects.SetCurrent(index);
            }
            // Clicking a camera row moves the scene's view to that camera, even if the row was
            // already current.
            if (object->type == CObject3D::kCamera && scene) scene->camera.SetFromObject(*object);
            dragSource = index;
        } else if (IsKeyDown(kVirtualKeyControl)) {
            // With Ctrl the clicked object keeps its state while the others flip, cameras
            // excepted.
            for (int32_t i = 0; i < Count(); ++i) {
                CObject3D* other = objects->objects.Get(i);
                if (i != index && other->type != CObject3D::kCamera) other->visible = !other->visible;
            }
        } else if (object->type != CObject3D::kCamera) {
            object->visible = !object->visible;
        }
    }
    Draw(window);
    return 0;
}

int32_t CMangaViewList3D::MouseMove(int32_t x, int32_t y) {
    mouseX = x - left;
    mouseY = y - top;
    hover = HitRow();
    return 0;
}

int32_t CMangaViewList3D::MouseUp(platform::HWND window, int32_t, int32_t, int32_t) {
    // The target must be taken before dragSource is cleared, since DropRow compares against it.
    const int32_t target = DropRow();
    if (target != -1 && dragSource != -1 && dragSource != target) {
        CWaitCursorScope wait;
        // The flag and the object move together; the target place becomes current.
        objects->objects.MoveItem(target, dragSource);
        Draw(window);
    }
    dragSource = -1;
    buttonDown = false;
    return 0;
}

int32_t CMangaViewList3D::DoubleClick(platform::HWND window) {
    doubleClickLatch = true;
    if (mouseX >= kMarkColumn) return HitRow();
    // In the mark column this call only uses up the latch and toggles nothing, so the next press
    // is handled normally.
    MouseDown(window, mouseX + left, mouseY + top, 0);
    return -1;
}

std::string CMangaViewList3D::RowLabel(const CObject3D& o) {
    switch (o.type) {
        case CObject3D::kCamera:
            return std::string(o.camera.defaultCamera ? "*" : "") + "Camera [" + Size(o.camera.angle) + " deg]";
        case CObject3D::kBox:
            return "Box [" + Size(o.box.x) + " x " + Size(o.box.y) + " x " + Size(o.box.z) + " cm]";
        case CObject3D::kPlane:
            return "Plane [" + Size(o.plane.x) + " x " + Size(o.plane.z) + " cm]";
        case CObject3D::kRoof:
            return "Roof [" + Size(o.roof.x) + " x " + Size(o.roof.y) + " x " + Size(o.roof.z) + " cm]";
        case CObject3D::kStairway:
            return "Stairway [" + Size(o.stairway.x) + " x " + Size(o.stairway.y) + " x " + Size(o.stairway.z) +
                   " cm]";
        case CObject3D::kMesh:
            return "Obj [" + std::to_string(o.vertices.Count()) + " vertices]";
        default:
            return std::string();
    }
}

std::string CMangaViewList3D::RowName(const CObject3D& o) {
    return (o.type == CObject3D::kCamera && o.camera.defaultCamera ? "*" : "") + o.name;
}

void CMangaViewList3D::DrawRow(CImageView& row, int32_t index, int32_t current, int32_t hit, int32_t columnMode) {
    const CObject3D& object = *objects->objects.Get(index);
    const int32_t w = row.width;
    // Draw reuses one row image for all rows, so the previous row must be wiped first.
    row.Fill(0xffffffff);
    if (index == current) row.BlendRect(kMarkColumn, 0, w, kRowHeight, 0xff0000ff, 48);
    if (index == hover && dragSource == -1 && columnMode == 0)
        row.BlendRect(kMarkColumn, 0, w, kRowHeight, 0xffff0000, 12);
    row.DrawRectOutline(0, 0, kMarkColumn, kRowHeight, 0xff000000, 128);
    if (object.visible) {
        const int32_t a = object.type == CObject3D::kCamera ? 64 : 255;
        // Cameras get a fainter mark: 64 * 64 / 255 = 16 here and 24 for the inner dot, against 64
        // and 96 for other objects.
        DrawDab(row, 5.0, 0xff000000, a * 64 / 255);
        DrawDab(row, 2.5, 0xffffffff, a * 96 / 255);
    }
    // Mode 1 tints the mark under the pointer; mode 2, with Ctrl held, tints the marks of the
    // other rows instead.
    if ((columnMode == 1 && index == hit) || (columnMode == 2 && index != hit))
        row.BlendRect(0, 0, kMarkColumn, kRowHeight, 0xffff0000, 12);
    const int32_t slot = IconSlot(object.type);
    if (slot >= 0 && icons[slot]) row.CopyFrom(28, 5, *icons[slot]);
    if (platform::TDeviceContext* dc = row.MemoryDC()) {
        CTextRender text;
        NRECT bounds;
        text.SetHeight(12);
        text.DrawText(dc, RowLabel(object), 44, 5, bounds, true);
        text.SetHeight(14);
        text.SetBold(index == current);
        text.DrawText(dc, RowName(object), 28, 21, bounds, true);
    }
    row.DrawRectOutline(0, 0, w, kRowHeight, 0xff000000, 255);
    if (object.type != CObject3D::kCamera) {
        // The grey square is one pixel larger on each side than the colour square, which leaves a
        // border around it.
        row.BlendRect(w - 16, 24, 12, 12, 0xff808080, 255);
        row.BlendRect(w - 15, 25, 10, 10, object.color, 255);
    }
}

void CMangaViewList3D::Draw(platform::HWND window) {
    CImageView& panel = *panelImage;
    panel.Fill(0xff808080);
    const int32_t count = Count();
    const int32_t current = count > 0 ? objects->objects.GetCurrentIndex() : -1;
    const int32_t hit = HitRow(), target = DropRow();
    int32_t columnMode = 0;
    if (mouseX >= 0 && mouseX < kMarkColumn) columnMode = IsKeyDown(kVirtualKeyControl) ? 2 : 1;
    // The dragged row became current on the press, so a target equal to it means no move and shows
    // no preview.
    const bool showDrag = dragSource != -1 && target != -1 && target != current;
    const int32_t scroll = GetScrollOffset();
    CImageView row(panel.width, kRowHeight);
    CImageView dragImage(panel.width, kRowHeight);
    for (int32_t r = 0; r < count; ++r) {
        const int32_t index = count - 1 - r, rowTop = kRowHeight * r - scroll;
        if (rowTop + kRowHeight <= 0 || rowTop >= panel.height) continue;
        DrawRow(row, index, current, hit, columnMode);
        int32_t shift = 0;
        if (showDrag) {
            // Dragging index 1 to index 3 goes up the list, so rows 1 to 3 are nudged 10 pixels
            // down; the opposite direction nudges them up.
            if (dragSource < target && dragSource <= index && index <= target) shift = 10;
            if (target < dragSource && target <= index && index <= dragSource) shift = -10;
        }
        if (showDrag && index == dragSource) {
            dragImage.CopyFrom(0, 0, row);
            TBltInfo32 faint;
            faint.mode = 4;
            faint.opacity = 64;
            panel.BltImage(faint, 0, rowTop + shift, row);
        } else {
            panel.CopyFrom(0, rowTop + shift, row);
        }
    }
    // Drawn after the loop so that the dragged row lies over the others.
    if (showDrag) panel.CopyFrom(mouseX - downX + 50, mouseY - 20, dragImage);
    if (window) panel.DrawToWindowAt(window, left, top);
}

}  // namespace tavu
