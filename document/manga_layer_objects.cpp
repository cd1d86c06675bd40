// The operations of a layer on its vector objects: selection, deletion, and turning and scaling
// the selected ones. A raster layer has no objects, so each does nothing there.
#include "document/manga_layer.h"

namespace tavu {

int32_t CMangaLayer::GetObjectInsertIndex() const {
    // Below two selected objects the place follows the active one, and an empty array gives 0.
    // With five objects and 1 and 3 selected, the loop walks down from 4, meets 3 and returns 4,
    // so the new object is drawn just above the topmost selected one.
    if (objects.CountSelected() < 2) return objects.Count() > 0 ? objects.items.current + 1 : 0;
    for (int32_t i = objects.Count() - 1; i >= 0; --i) {
        if (objects.IsSelected(i)) return i + 1;
    }
    return 0;
}

void CMangaLayer::SelectObjects(const std::vector<int32_t>& indexes) {
    if (kind != kKindVector) return;
    // The old flags go first, so nothing selected earlier survives. An index listed twice only
    // sets its flag twice.
    objects.DeselectAll();
    for (int32_t i : indexes) objects.SetSelected(i, true);
    objects.NormalizeSelection();
}

void CMangaLayer::DeleteObjects(const std::vector<CMangaVector*>& list) {
    // Objects are matched by address and the array is searched afresh for each target, because a
    // deletion can shift the indexes. A pointer listed twice finds nothing the second time.
    for (CMangaVector* target : list) {
        for (int32_t i = 0; i < objects.Count(); ++i) {
            if (objects.Get(i) != target) continue;
            objects.Delete(i);
            break;
        }
    }
}

void CMangaLayer::DeleteSelectedObjects() {
    if (kind != kKindVector) return;
    // The pointers are gathered before anything is deleted, so the walk over the indexes never
    // runs on a changing array.
    std::vector<CMangaVector*> list;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        if (objects.IsSelected(i)) list.push_back(objects.Get(i));
    }
    DeleteObjects(list);
}

// With nothing selected the answer is true and *outKind keeps the caller's value, so set it
// beforehand. On a mixed selection *outKind already holds the first object's kind when false is
// returned.
bool CMangaLayer::GetSelectedObjectsKind(int8_t* outKind) const {
    if (kind != kKindVector) return false;
    bool first = true;
    int8_t found = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        if (!objects.IsSelected(i)) continue;
        const int8_t k = objects.Get(i)->prop.kind;
        if (first) {
            found = k;
            *outKind = k;
            first = false;
        } else if (k != found) {
            return false;
        }
    }
    return true;
}

bool CMangaLayer::CanMove() const {
    if (prop.locked) return false;
    if (IsRaster()) return true;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const CMangaVector* v = objects.Get(i);
        // One selected object that is visible and not of kind 30 is enough.
        if (objects.IsSelected(i) && v->prop.visible && v->prop.kind != 30) return true;
    }
    return false;
}

bool CMangaLayer::CanEditPoints() const {
    if (prop.locked || kind != kKindVector) return false;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        if (objects.IsSelected(i) && objects.Get(i)->prop.IsPathKind()) return true;
    }
    return false;
}

// Each object's centre weighs the same whatever its size: centres at x 10, 20 and 60 give 30. The
// outputs are zeroed first, so they are defined even when 0 is returned.
int32_t CMangaLayer::GetSelectedPointObjectsCenter(double* cx, double* cy) const {
    *cx = 0;
    *cy = 0;
    if (kind != kKindVector) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const CMangaVector* v = objects.Get(i);
        if (!objects.IsSelected(i) || !v->prop.IsPathKind()) continue;
        double x, y;
        v->GetCenter(&x, &y);
        *cx += x;
        *cy += y;
        ++n;
    }
    if (n != 0) {
        *cx /= n;
        *cy /= n;
    }
    return n;
}

void CMangaLayer::RotateSelectedPointObjects(double angle, double cx, double cy) {
    if (kind != kKindVector) return;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        if (!objects.IsSelected(i)) continue;
        CMangaVector* v = objects.Get(i);
        v->RotateAbout(angle, cx, cy);
        // The sum is not wrapped to one turn here.
        v->rotationTotal += angle;
    }
}

void CMangaLayer::ScaleObjects(double sx, double sy, bool selectedOnly, bool aboutOwnCorner) {
    // There is no kind test: on a raster layer the array is empty and the loop does not run.
    for (int32_t i = 0; i < objects.Count(); ++i) {
        if (selectedOnly && !objects.IsSelected(i)) continue;
        objects.Get(i)->Scale(sx, sy, aboutOwnCorner);
    }
}

}  // namespace tavu
