// Selecting the objects of the active vector layer by a rectangle dragged with the object tool: an
// object is caught when one of its outline points lies inside; when nothing is caught (a plain
// click), the object whose outline comes nearest the rectangle's centre is selected. Not recorded
// in the undo history.
#include <cmath>

#include "commands/command_context.h"

namespace tavu {

void CMangaEvent::CmdSelectObjectsInRect(platform::HWND, int32_t x, int32_t y, int32_t width, int32_t height,
                                         int32_t mode) {
    if (IsDocumentBusy()) return;
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    CMangaEngine* doc = DocumentOf(*this);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer || !layer->IsVector() || layer->objects.Count() == 0) return;
    auto& objects = layer->objects;
    if (mode == 0) {
        bool anyVisible = false;
        for (int32_t i = 0; i < objects.Count(); ++i) anyVisible |= objects.Get(i)->prop.visible;
        if (!anyVisible) return;
        objects.DeselectAll();
    }
    const NRECT r(x, y, width, height);
    const double cx = x + width / 2, cy = y + height / 2;
    double best = 999999.0;
    int32_t bestIndex = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        bool hit = false;
        for (const CVector2<double>& p : objects.Get(i)->outline) {
            double wx, wy;
            CanvasToView(p.x, p.y, &wx, &wy);
            const double d = std::hypot(wx - cx, wy - cy);
            if (d < best) {
                best = d;
                bestIndex = i;
            }
            if (r.Contains(int32_t(wx), int32_t(wy))) {
                hit = true;
                break;
            }
        }
        if (hit) objects.SelectOrToggle(i, mode != 2);
    }
    if (objects.CountSelected() == 0) SelectSingleVector(&objects, bestIndex);
}

}  // namespace tavu
